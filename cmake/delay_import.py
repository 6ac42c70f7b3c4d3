"""Makes a delay-import library with every function of a system import library.

A function of a delay-imported DLL loads the DLL at its first call (through the run time's
__delayLoadHelper2), with the search the process has set by then. The callers must call the
function itself, not through its import slot (no dllimport): the linker keeps a thunk only when
its own symbol is referenced.
Usage: delay_import.py NM DLLTOOL IMPORT_LIBRARY DLL_NAME OUTPUT
"""
import os
import re
import subprocess
import sys


def main(nm, dlltool, import_library, dll_name, output):
    symbols = subprocess.run([nm, import_library], check=True, capture_output=True, text=True).stdout
    names = sorted(set(re.findall(r"^\S* I __imp__(\S+)$", symbols, re.M)))
    if not names:
        sys.exit(f"{import_library}: no imported functions")
    definition = output + ".def"
    with open(definition, "w", encoding="ascii") as f:
        f.write(f"LIBRARY {dll_name}\nEXPORTS\n")
        f.writelines(f"    {name}\n" for name in names)
    temporary = output + ".tmp"
    # -k: the DLL's export names carry no "@n", the calling code's symbols do.
    subprocess.run([dlltool, "-k", "-d", definition, "-D", dll_name, "-y", temporary], check=True)
    os.replace(temporary, output)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
