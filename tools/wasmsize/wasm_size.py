"""Where the browser program's size is: every function's code bytes by name, and the totals
of the functions grouped by their namespace (or library), from a wasm built with names
(emcc --profiling-funcs; scripts/wasm-size.sh makes one). Also the data segments' total.

Usage: python3 tools/wasmsize/wasm_size.py FILE.wasm [--top N]
"""
import collections
import re
import sys


def leb(data, i):
    value = shift = 0
    while True:
        byte = data[i]
        i += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, i


def read_module(data):
    """(imported function count, code body sizes in order, function names by index, data bytes)"""
    if data[:4] != b'\0asm':
        sys.exit('not a wasm module')
    i, imported, bodies, names, data_bytes = 8, 0, [], {}, 0
    while i < len(data):
        section = data[i]
        size, i = leb(data, i + 1)
        start, end = i, i + size
        if section == 2:  # imports: count the functions
            count, j = leb(data, start)
            for _ in range(count):
                for _ in range(2):
                    length, j = leb(data, j)
                    j += length
                kind = data[j]
                j += 1
                if kind == 0:
                    _, j = leb(data, j)
                    imported += 1
                elif kind == 1:
                    j += 1
                    flags = data[j]
                    _, j = leb(data, j + 1)
                    if flags & 1:
                        _, j = leb(data, j)
                elif kind == 2:
                    flags = data[j]
                    _, j = leb(data, j + 1)
                    if flags & 1:
                        _, j = leb(data, j)
                elif kind == 3:
                    j += 2
        elif section == 10:  # code
            count, j = leb(data, start)
            for _ in range(count):
                length, j = leb(data, j)
                bodies.append(length)
                j += length
        elif section == 11:
            data_bytes += size
        elif section == 0:  # custom: the name section
            length, j = leb(data, start)
            if data[j:j + length] == b'name':
                j += length
                while j < end:
                    sub = data[j]
                    sub_size, j = leb(data, j + 1)
                    sub_end = j + sub_size
                    if sub == 1:
                        count, j = leb(data, j)
                        for _ in range(count):
                            index, j = leb(data, j)
                            length, j = leb(data, j)
                            names[index] = data[j:j + length].decode('utf-8', 'replace')
                            j += length
                    j = sub_end
        i = end
    return imported, bodies, names, data_bytes


def group_of(name):
    """The namespace or library a function belongs to, template arguments left out."""
    if name.startswith('std::__2::__function::'):
        return 'std::function (callables kept in one)'
    match = re.match(r'(?:[\w:]+ )?((?:[A-Za-z_]\w*::)+)', name)
    if match:
        parts = match.group(1).split('::')
        return '::'.join(parts[:2 if parts[0] in ('engine', 'game', 'std') else 1])
    if re.match(r'(stb|vorbis|codebook|imdct|stbi|stbtt)', name):
        return 'stb (images, fonts, Ogg Vorbis)'
    return 'C library and others'


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    top = int(args[args.index('--top') + 1]) if '--top' in args else 40
    imported, bodies, names, data_bytes = read_module(open(args[0], 'rb').read())
    functions = sorted(((size, names.get(imported + k, f'function {imported + k}'))
                        for k, size in enumerate(bodies)), reverse=True)
    total = sum(size for size, _ in functions)
    print(f'code {total} bytes in {len(functions)} functions; data {data_bytes} bytes')
    groups, counts = collections.Counter(), collections.Counter()
    for size, name in functions:
        groups[group_of(name)] += size
        counts[group_of(name)] += 1
    print('\nby namespace or library:')
    for group, size in groups.most_common(30):
        print(f'{size:9} {counts[group]:6}  {group}')
    print(f'\nthe {top} largest functions:')
    for size, name in functions[:top]:
        print(f'{size:9}  {name[:150]}')


if __name__ == '__main__':
    main()
