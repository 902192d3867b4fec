# The icon is drawn by a script at build time, so the repository holds no binary image.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NOTE_RES_DIR ${CMAKE_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${NOTE_RES_DIR})
set(NOTE_ICON ${NOTE_RES_DIR}/note.ico)
add_custom_command(OUTPUT ${NOTE_ICON}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/resources/make_icon.py ${NOTE_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/make_icon.py)
set(NOTE_MANIFEST ${CMAKE_SOURCE_DIR}/resources/note.manifest)
configure_file(${CMAKE_SOURCE_DIR}/resources/note.rc ${NOTE_RES_DIR}/note.rc @ONLY)
set(NOTE_RESOURCE_FILE ${NOTE_RES_DIR}/note.rc)
set_source_files_properties(${NOTE_RESOURCE_FILE} PROPERTIES OBJECT_DEPENDS "${NOTE_ICON};${NOTE_MANIFEST}")

# The version for the scripts (the package's name), from the same project version as the resource.
file(WRITE ${CMAKE_BINARY_DIR}/version.txt "${PROJECT_VERSION}\n")
