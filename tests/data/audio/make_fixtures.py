#!/usr/bin/env python3
"""Writes the small MP3 fixtures of the audio reader tests into this folder.

The frames come from ffmpeg (libmp3lame, no tag, no Xing frame); the corner
cases around them are put together here byte by byte. Run it again only when
a fixture has to change; the tests read the committed files.
"""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def frames(rate, channels, kbps, seconds):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "f.mp3")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi",
                        "-i", f"sine=frequency=440:duration={seconds}",
                        "-ac", str(channels), "-ar", str(rate), "-c:a", "libmp3lame",
                        "-b:a", f"{kbps}k", "-write_xing", "0", "-id3v2_version", "0",
                        "-fflags", "+bitexact", out], check=True)
        with open(out, "rb") as f:
            return f.read()


def encoded(args, suffix):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "f" + suffix)
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.2"]
                       + args + ["-fflags", "+bitexact", out], check=True)
        with open(out, "rb") as f:
            return f.read()


def synchsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def v24_frame(ident, text):
    data = b"\x03" + text.encode("utf-8")
    return ident + synchsafe(len(data)) + b"\x00\x00" + data


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    low = frames(8000, 1, 8, 2)          # MPEG 2.5, mono, 72-byte frames
    write("plain_8k.mp3", low)

    # ID3v2.4 tag with a footer: the audio starts behind the footer.
    body = v24_frame(b"TPE1", "Jürgen Ölmann") + v24_frame(b"TCON", "(17)")
    header = b"ID3\x04\x00\x10" + synchsafe(len(body))
    footer = b"3DI\x04\x00\x10" + synchsafe(len(body))
    write("footer_v24.mp3", header + body + footer + low)

    # Bytes that hold no frame sync before the first frame.
    write("junk_before_frame.mp3", bytes((i * 7) % 200 for i in range(100)) + low)

    # A first frame whose Xing header does not say how many frames follow.
    first = bytearray(low[:72])
    first[4:] = bytes(68)
    first[13:21] = b"Xing" + struct.pack(">I", 0)
    write("xing_no_frames.mp3", bytes(first) + low[72:])

    # The file ends inside the second frame.
    write("truncated.mp3", low[:72 + 30])

    # A Fraunhofer VBRI header in the first frame of an MPEG 1 stereo stream.
    std = frames(44100, 2, 32, 0.2)      # 104/105-byte frames
    length = 104 + ((std[2] >> 1) & 1)
    first = bytearray(std[:length])
    first[4:] = bytes(length - 4)
    count = 6
    vbri = b"VBRI" + struct.pack(">HHH", 1, 0, 75) + struct.pack(">II", count * 104, count)
    first[36:36 + len(vbri)] = vbri
    write("vbri.mp3", bytes(first) + std[length:])

    # The ASF header of a WMA file without its audio packets: what the
    # reader looks at, and a seed for fuzzing it.
    wma = encoded(["-ac", "2", "-ar", "44100", "-c:a", "wmav2", "-b:a", "64k",
                   "-metadata", "title=Kurz", "-metadata", "WM/AlbumTitle=Probe"], ".wma")
    header_size = struct.unpack("<Q", wma[16:24])[0]
    write("header_only.wma", wma[:header_size])

    # A short canonical WAV file.
    write("short.wav", encoded(["-ac", "2", "-ar", "44100", "-t", "0.01", "-c:a", "pcm_s16le"], ".wav"))


if __name__ == "__main__":
    main()
