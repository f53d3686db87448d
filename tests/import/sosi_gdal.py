#!/usr/bin/python3
"""sosi_gdal.py TOOL FILE: the JSON that the shared gdal-reading TOOL prints for the SOSI FILE,
with the attribute texts GDAL could not decode (lone surrogates) turned into '?', which strict
JSON readers refuse. Prints nothing when GDAL cannot open the file."""
import re
import subprocess
import sys

result = subprocess.run([sys.executable, sys.argv[1], sys.argv[2]], capture_output=True, text=True)
if result.returncode == 0:
    print(re.sub(r"\\ud[c-f][0-9a-f]{2}", "?", result.stdout))
