#!/usr/bin/env python3
"""What the release says of itself is what it is: release-test.py ROOT DIST

- one version, the project's (the project() line of CMakeLists.txt), in the zip's name and folder,
  in note.exe's version resource (its fixed part and both string tables), in 说明.txt and wherever
  the README names the zip or its folder;
- the copyright year in note.exe is the year of the commit's date (UTC; SOURCE_DATE_EPOCH instead,
  when set, as for the build);
- SHA256SUMS beside the zip holds the zip's SHA-256, and the README and 说明.txt say how to check it
  on Windows (certutil, PowerShell's Get-FileHash) and on Linux (sha256sum -c);
- the README's size of note.exe is the size of the note.exe in the zip, to the 10 KB it is given in.
note.exe is read out of the zip, so what is checked is what a user downloads.
"""
import hashlib
import os
import re
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe  # noqa: E402


def commit_year(root):
    if 'SOURCE_DATE_EPOCH' in os.environ:
        return time.gmtime(int(os.environ['SOURCE_DATE_EPOCH'])).tm_year
    out = subprocess.run(['git', '-C', root, 'log', '-1', '--format=%cd', '--date=format-local:%Y'],
                         env=dict(os.environ, TZ='UTC0'), capture_output=True, text=True, check=True)
    return int(out.stdout)


def main(root, dist):
    failures = []
    cmake = open(f'{root}/CMakeLists.txt', encoding='utf-8').read()
    version = re.search(r'^project\(\s*Note\s+VERSION\s+(\d+)\.(\d+)\.(\d+)\b', cmake, re.M)
    if not version:
        sys.exit('no project(Note VERSION x.y.z) in CMakeLists.txt')
    numbers = tuple(int(n) for n in version.groups())
    version = '.'.join(version.groups())
    name, folder = f'vantrel-note-{version}-win32.zip', f'vantrel-note-{version}'

    if sorted(os.listdir(dist)) != sorted([name, 'SHA256SUMS']):
        sys.exit(f'{dist} holds {sorted(os.listdir(dist))}, not {name} and SHA256SUMS')
    zip_bytes = open(f'{dist}/{name}', 'rb').read()
    sums = open(f'{dist}/SHA256SUMS', encoding='ascii').read()
    if sums != f'{hashlib.sha256(zip_bytes).hexdigest()}  {name}\n':
        failures.append(f"SHA256SUMS reads {sums!r}, not the zip's SHA-256 and name")

    archive = zipfile.ZipFile(f'{dist}/{name}')
    names = [info.filename.encode('cp437').decode('gbk') for info in archive.infolist()]
    if not all(n.startswith(f'{folder}/') for n in names):
        failures.append(f'the zip holds {names}, not everything in {folder}/')
    exe = archive.read(f'{folder}/Note/note.exe')
    readme_cn = archive.read(f'{folder}/说明.txt'.encode('gbk').decode('cp437')).decode('gbk')

    info = pe.Image(exe).version_info()
    if info is None:
        sys.exit('note.exe has no version resource')
    file_version, product_version, tables = info
    for field, value in [('FILEVERSION', file_version), ('PRODUCTVERSION', product_version)]:
        if value != numbers + (0,):
            failures.append(f"note.exe's {field} is {value}, the project's {numbers + (0,)}")
    year = commit_year(root)
    copyright = {'080403a8': f'版权所有 (C) {year} Vantrel', '040904b0': f'Copyright (C) {year} Vantrel'}
    for table, expected in copyright.items():
        strings = tables.get(table, {})
        for field in ['FileVersion', 'ProductVersion']:
            if strings.get(field) != version:
                failures.append(f"note.exe's {table}\\{field} is {strings.get(field)!r}, the project's {version}")
        if strings.get('LegalCopyright') != expected:
            failures.append(f"note.exe's {table}\\LegalCopyright is {strings.get('LegalCopyright')!r}, "
                            f"not {expected!r} of the commit's year")

    readme = open(f'{root}/README.md', encoding='utf-8').read()
    for where, text in [('README.md', readme), ('说明.txt', readme_cn)]:
        named = set(re.findall(r'vantrel-note-[0-9][0-9.]*[0-9]', text))
        if named != {folder}:
            failures.append(f'{where} names the zip or its folder as {sorted(named)}, not {folder}')
        zips = set(re.findall(r'vantrel-note-[^\s`/\\]*\.zip', text))
        if zips != {name}:
            failures.append(f'{where} names the zip {sorted(zips)}, not {name}')
        for how in [f'certutil -hashfile {name} SHA256', f'Get-FileHash .\\{name}', 'sha256sum -c SHA256SUMS']:
            if how not in text:
                failures.append(f'{where} does not say "{how}"')
    if not readme_cn.startswith(f'Vantrel 的便签 {version}\r\n'):
        failures.append(f'说明.txt begins {readme_cn.splitlines()[0]!r}, not with the version {version}')

    size = re.findall(r"`note\.exe` is\s+about\s+(\d+)\s+KB", readme)
    if len(size) != 1:
        failures.append(f'the README should give the size of note.exe once ("`note.exe` is about N KB"), gives {size}')
    elif int(size[0]) != round(len(exe) / 1024, -1):
        failures.append(f'the README says note.exe is about {size[0]} KB; it is {len(exe):,} bytes, '
                        f'about {round(len(exe) / 1024, -1):.0f} KB')

    for failure in failures:
        print('FAIL:', failure)
    if failures:
        sys.exit(1)
    print(f'PASS: version {version} in CMakeLists.txt, the zip, note.exe, 说明.txt and the README; '
          f'copyright {year}; SHA256SUMS right; note.exe {len(exe):,} bytes, about {size[0]} KB as the README says')


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit('usage: release-test.py ROOT DIST')
    main(*sys.argv[1:])
