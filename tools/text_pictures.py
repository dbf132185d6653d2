#!/usr/bin/env python3
"""Prints the emoji pictures the game's own texts show (labels in src/ and the
interface texts in assets/lang/), one "Emojis/<name>.webp" per line: the browser
build packs them with what the first screens need, not with the level pictures."""
import pathlib
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
texts = [*root.glob("src/**/*.cpp"), *root.glob("src/**/*.h"), *root.glob("assets/lang/*.json")]
names = set()
for path in texts:
    for ch in path.read_text(encoding="utf-8"):
        # Emoji start at U+2000; a picture's name is its code point in lowercase hex.
        if ord(ch) >= 0x2000 and (root / "assets/Emojis" / f"{ord(ch):x}.webp").is_file():
            names.add(f"{ord(ch):x}")
for name in sorted(names):
    print(f"Emojis/{name}.webp")
