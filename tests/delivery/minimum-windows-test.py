#!/usr/bin/env python3
"""The oldest Windows the note runs on is told the same everywhere, and is true:
minimum-windows-test.py ROOT NOTE.EXE CC

- the README's "Windows … or later", 说明.txt's "Windows … 或更高版本" and note.exe's PE header
  (subsystem and OS version, which an older Windows reads to refuse the file) name one Windows;
- every function note.exe imports exists on that Windows;
- every one it imports that came after Windows XP is in NEWER_THAN_XP below, a reviewed list;
- the README's "it imports `…` and `…`, which came with …" names exactly those newer than XP.

Whether a function exists on a Windows is asked of the SDK's headers: CC preprocesses them with
_WIN32_WINNT set to that Windows, and what they then declare is what it has (the headers guard each
newer function by the version that brought it). The headers leave a few newer functions unguarded
(SetThreadErrorMode, Windows 7, is declared for any version): those pass unseen. msvcrt.dll, the C
runtime every Windows carries, has no such guard and is left out.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe  # noqa: E402

# Windows by its version number, as Microsoft numbers them.
WINDOWS = {
    'Windows 2000': (5, 0), 'Windows XP': (5, 1), 'Windows Vista': (6, 0), 'Windows 7': (6, 1),
    'Windows 8': (6, 2), 'Windows 8.1': (6, 3), 'Windows 10': (10, 0),
}
XP = WINDOWS['Windows XP']

# The calls newer than Windows XP that the note may import, each with the Windows that brought it
# (the "minimum supported client" of Microsoft's function reference). Add one here when the note
# needs it; the test then checks it against the stated minimum.
NEWER_THAN_XP = {
    'CompareStringOrdinal': 'Windows Vista',
    'CreateSymbolicLinkW': 'Windows Vista',
    'GetFileInformationByHandleEx': 'Windows Vista',
    'GetFinalPathNameByHandleW': 'Windows Vista',
    'SetFileInformationByHandle': 'Windows Vista',
}

SDK_HEADERS = ['windows.h', 'ole2.h', 'commctrl.h', 'commdlg.h', 'shlobj.h']
UNCHECKED_DLLS = {'msvcrt.dll'}


def declared(cc, version):
    """The functions the SDK's headers declare for a Windows of this version."""
    winnt = f'0x{version[0]:02X}{version[1]:02X}'
    source = ''.join(f'#include <{h}>\n' for h in SDK_HEADERS)
    out = subprocess.run([cc, '-E', '-P', f'-D_WIN32_WINNT={winnt}', f'-DWINVER={winnt}', '-x', 'c', '-'],
                         input=source, capture_output=True, text=True, check=True).stdout
    # After preprocessing every declaration reads "... __attribute__((__stdcall__)) Name (".
    return set(re.findall(r'__attribute__\(\(__(?:stdcall|cdecl)__\)\)\s+\*?\s*([A-Za-z_]\w*)\s*\(', out))


def stated(path, pattern):
    names = set(re.findall(pattern, open(path, encoding='utf-8').read()))
    if len(names) != 1:
        sys.exit(f'{path} should name one minimum Windows, names {sorted(names) or "none"}')
    name = names.pop()
    if name not in WINDOWS:
        sys.exit(f'{path} names {name}, not a Windows this test knows')
    return name


def main(root, exe, cc):
    failures = []
    minimum = stated(f'{root}/README.md', r'\b(Windows (?:XP|Vista|2000|\d+(?:\.\d+)?)) or later')
    readme_cn = stated(f'{root}/docs/说明.txt', r'(Windows (?:XP|Vista|2000|\d+(?:\.\d+)?)) 或更高版本')
    if readme_cn != minimum:
        failures.append(f'the README says {minimum} or later, 说明.txt {readme_cn}')
    version = WINDOWS[minimum]

    image = pe.Image(open(exe, 'rb').read())
    subsystem, os_version, imports = image.subsystem_version, image.os_version, image.imports()
    for field, value in [('subsystem version', subsystem), ('OS version', os_version)]:
        if value != version:
            failures.append(f"note.exe's {field} is {value[0]}.{value[1]}, the README's {minimum} is {version[0]}.{version[1]}")

    there, on_xp = declared(cc, version), declared(cc, XP)
    for dll, function in imports:
        if dll.lower() in UNCHECKED_DLLS:
            continue
        if function is None:
            failures.append(f'note.exe imports an ordinal of {dll}, which cannot be checked')
        elif function not in there:
            failures.append(f'note.exe imports {dll}!{function}, which {minimum} does not have')
        elif function not in on_xp:
            brought = NEWER_THAN_XP.get(function)
            if brought is None:
                failures.append(f'note.exe imports {dll}!{function}, newer than Windows XP and not in NEWER_THAN_XP')
            elif WINDOWS[brought] > version:
                failures.append(f'note.exe imports {dll}!{function}, which came with {brought}, after {minimum}')

    newer = sorted(f for d, f in imports if f and d.lower() not in UNCHECKED_DLLS and f not in on_xp)
    said = re.search(r'it imports ((?:`\w+`(?:,\s+|\s+and\s+)?)+), which came with',
                     open(f'{root}/README.md', encoding='utf-8').read())
    if not said:
        failures.append('the README does not say which functions newer than XP note.exe imports')
    elif sorted(re.findall(r'`(\w+)`', said.group(1))) != newer:
        failures.append(f'the README says note.exe imports {said.group(1)} of the newer functions, '
                        f'it imports {", ".join(newer) or "none"}')

    for failure in failures:
        print('FAIL:', failure)
    if failures:
        sys.exit(1)
    print(f'PASS: {minimum} ({version[0]}.{version[1]}) in the README, 说明.txt and the PE header; '
          f'{len(imports)} imports, newer than XP (as the README says): {", ".join(newer) or "none"}')


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit('usage: minimum-windows-test.py ROOT NOTE.EXE CC')
    main(*sys.argv[1:])
