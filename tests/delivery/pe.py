"""What the delivery tests read out of a PE32 file, as Microsoft's PE format documents it: the
header's fields, the import table, the version resource and the checksum. Read here, not by the
build's tools, so a test checks the file and not what made it."""
import struct


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b'MZ':
            raise ValueError('not a PE file')
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        if data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('no PE signature')
        sections_count, self.time_stamp = struct.unpack_from('<HI', data, pe + 6)
        optional_size = struct.unpack_from('<H', data, pe + 20)[0]
        optional = pe + 24
        if struct.unpack_from('<H', data, optional)[0] != 0x10B:
            raise ValueError('not PE32')
        self.os_version = struct.unpack_from('<HH', data, optional + 40)
        self.subsystem_version = struct.unpack_from('<HH', data, optional + 48)
        self.checksum_offset = optional + 64
        self.checksum = struct.unpack_from('<I', data, self.checksum_offset)[0]
        self.directories = [struct.unpack_from('<II', data, optional + 96 + 8 * i) for i in range(16)]
        self.sections = [struct.unpack_from('<8xIIII', data, optional + optional_size + 40 * i)
                         for i in range(sections_count)]

    def at(self, rva):
        """The file offset of a relative virtual address."""
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw
        raise ValueError(f'RVA {rva:#x} is in no section')

    def text(self, rva):
        start = self.at(rva)
        return self.data[start:self.data.index(b'\0', start)].decode('ascii')

    def imports(self):
        """[(dll, function, or None for an ordinal)]."""
        found = []
        descriptor = self.at(self.directories[1][0])
        while True:
            lookup, _, _, name_rva, address = struct.unpack_from('<IIIII', self.data, descriptor)
            if name_rva == 0:
                return found
            dll = self.text(name_rva)
            thunk = self.at(lookup or address)
            while (entry := struct.unpack_from('<I', self.data, thunk)[0]) != 0:
                found.append((dll, None if entry & 0x80000000 else self.text(entry + 2)))
                thunk += 4
            descriptor += 20

    def resource(self, kind):
        """The bytes of the first resource of a numbered type (its first name, first language)."""
        base = self.at(self.directories[2][0])

        def first(directory, wanted=None):
            named, numbered = struct.unpack_from('<HH', self.data, directory + 12)
            for i in range(named + numbered):
                name, target = struct.unpack_from('<II', self.data, directory + 16 + 8 * i)
                if wanted is None or name == wanted:
                    return target
            return None

        target = first(base, kind)
        if target is None:
            return None
        while target & 0x80000000:
            target = first(base + (target & 0x7FFFFFFF))
        rva, size = struct.unpack_from('<II', self.data, base + target)
        return self.data[self.at(rva):self.at(rva) + size]

    def version_info(self):
        """(file version, product version, {string table: {name: value}}) of the version resource."""
        data = self.resource(16)  # RT_VERSION
        if data is None:
            return None
        key, fixed, children = _version_block(data, 0)
        if key != 'VS_VERSION_INFO' or struct.unpack_from('<I', fixed)[0] != 0xFEEF04BD:
            raise ValueError('not a VS_VERSIONINFO')
        ms, ls, product_ms, product_ls = struct.unpack_from('<IIII', fixed, 8)
        halves = lambda high, low: (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
        tables = {}
        for child_key, _, tables_of in children:
            if child_key == 'StringFileInfo':
                for table, _, strings in tables_of:
                    tables[table] = {name: value.decode('utf-16-le').rstrip('\0') for name, value, _ in strings}
        return halves(ms, ls), halves(product_ms, product_ls), tables


def _version_block(data, offset):
    """(key, value bytes, [children]) of one block of a version resource."""
    length, value_length, kind = struct.unpack_from('<HHH', data, offset)
    end = offset + length
    at = offset + 6
    key_end = at
    while data[key_end:key_end + 2] != b'\0\0':
        key_end += 2
    key = data[at:key_end].decode('utf-16-le')
    at = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length  # text counts in characters
    value = data[at:at + size]
    at = (at + size + 3) & ~3
    children = []
    while at < end:
        children.append(_version_block(data, at))
        at = (at + struct.unpack_from('<H', data, at)[0] + 3) & ~3
    return key, value, children


def checksum(data):
    """The PE checksum of a file's bytes: its 16-bit words summed with the carries folded back in,
    the checksum field itself left out, plus the file's length (as ImageHlp's CheckSumMappedFile)."""
    field = Image(data).checksum_offset
    total = 0
    for offset in range(0, len(data) - 1, 2):
        if field <= offset < field + 4:
            continue
        total += data[offset] | data[offset + 1] << 8
        total = (total & 0xFFFF) + (total >> 16)
    if len(data) % 2:
        total += data[-1]
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF
