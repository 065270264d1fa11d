#!/usr/bin/env python3
"""Writes two hostile JPEG files into the picture decoder's seed corpus (corpus/picture_fuzz):

  undefined-huffman-table.jpg  a baseline JPEG whose scan names Huffman tables 1 and 3, which the
                               file never defines (a decoder that reads a table without checking
                               reads whatever memory held)
  scan-bomb.jpg                a progressive 1024x1024 JPEG of 10,000 empty scans (each scan is a
                               pass over the whole picture, so a decoder without a scan limit
                               spends about a minute on 100 kB)

The picture tests decode both. Run it again only to change them: python3 tests/fuzz/hostile_jpegs.py
"""
import pathlib
import struct


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def quantisation_table():
    return segment(0xDB, bytes([0x00]) + bytes([1] * 64))


def huffman_table(table_class, index):
    # One code of one bit, for symbol 0 (DC: difference 0; AC: end of block).
    counts = bytes([1] + [0] * 15)
    return segment(0xC4, bytes([(table_class << 4) | index]) + counts + bytes([0]))


def undefined_huffman_table():
    frame = struct.pack(">BHHB", 8, 16, 16, 3) + bytes([1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0])
    # Component 2 names DC and AC tables 1, component 3 tables 3; only tables 0 are defined.
    scan = bytes([3, 1, 0x00, 2, 0x11, 3, 0x33, 0, 63, 0])
    return (b"\xFF\xD8" + quantisation_table() + segment(0xC0, frame) + huffman_table(0, 0) +
            huffman_table(1, 0) + segment(0xDA, scan) + bytes(64) + b"\xFF\xD9")


def scan_bomb(scans=10_000, size=1024):
    frame = struct.pack(">BHHB", 8, size, size, 1) + bytes([1, 0x11, 0])
    # DC first scans of the one component, with no entropy-coded data after them.
    empty_scan = segment(0xDA, bytes([1, 1, 0x00, 0, 0, 0]))
    return (b"\xFF\xD8" + quantisation_table() + segment(0xC2, frame) + huffman_table(0, 0) +
            empty_scan * scans + b"\xFF\xD9")


if __name__ == "__main__":
    corpus = pathlib.Path(__file__).resolve().parent / "corpus" / "picture_fuzz"
    (corpus / "undefined-huffman-table.jpg").write_bytes(undefined_huffman_table())
    (corpus / "scan-bomb.jpg").write_bytes(scan_bomb())
