# The icon is drawn by a script at build time, so the repository holds no binary image.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NOTE_RES_DIR ${CMAKE_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${NOTE_RES_DIR})
set(NOTE_ICON ${NOTE_RES_DIR}/note.ico)
add_custom_command(OUTPUT ${NOTE_ICON}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/resources/make_icon.py ${NOTE_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/make_icon.py)
set(NOTE_MANIFEST ${CMAKE_SOURCE_DIR}/resources/note.manifest)
set(NOTE_RESOURCE_FILE ${NOTE_RES_DIR}/note.rc)
set_source_files_properties(${NOTE_RESOURCE_FILE} PROPERTIES OBJECT_DEPENDS "${NOTE_ICON};${NOTE_MANIFEST}")

# The resource file carries the version and the copyright year of the commit's date
# (cmake/SourceDate.cmake): written now, so every target finds it, and again at each build, when a
# new commit may have changed the year. note_resources stands for it and the icon: whatever
# compiles the resource file depends on that target.
set(NOTE_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(NOTE_BINARY_DIR ${CMAKE_BINARY_DIR})
set(NOTE_RC_IN ${CMAKE_SOURCE_DIR}/resources/note.rc)
set(NOTE_RC_OUT ${NOTE_RESOURCE_FILE})
include(${CMAKE_SOURCE_DIR}/cmake/SourceDate.cmake)
set(source_date_args)
foreach(name NOTE_SOURCE_DIR NOTE_BINARY_DIR NOTE_RC_IN NOTE_RC_OUT NOTE_MANIFEST
             PROJECT_VERSION PROJECT_VERSION_MAJOR PROJECT_VERSION_MINOR PROJECT_VERSION_PATCH)
  list(APPEND source_date_args "-D${name}=${${name}}")
endforeach()
add_custom_target(note_resources
  COMMAND ${CMAKE_COMMAND} ${source_date_args} -P ${CMAKE_SOURCE_DIR}/cmake/SourceDate.cmake
  DEPENDS ${NOTE_ICON}
  BYPRODUCTS ${NOTE_RESOURCE_FILE} ${CMAKE_BINARY_DIR}/source-date.txt
  VERBATIM)

# The version for the scripts (the package's name), from the same project version as the resource.
file(WRITE ${CMAKE_BINARY_DIR}/version.txt "${PROJECT_VERSION}\n")
