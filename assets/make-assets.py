#!/usr/bin/python3
"""Draws the pictures and icons built into the programs. Run from anywhere; writes next to itself.

Needs Debian's python3-pil. The output is committed, so a build never runs this script.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling factor for smooth edges on opaque pictures


def out(name):
    return os.path.join(HERE, name)


def gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGB", size)
    px = img.load()
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(w):
            px[x, y] = c
    return img


def glow(img, centre, radius, colour, strength):
    """Adds a soft round light, so the backgrounds are not flat."""
    layer = Image.new("RGB", img.size, (0, 0, 0))
    d = ImageDraw.Draw(layer)
    x, y = centre
    d.ellipse((x - radius, y - radius, x + radius, y + radius), fill=colour)
    layer = layer.filter(ImageFilter.GaussianBlur(radius / 2))
    return Image.blend(img, Image.composite(layer, img, layer.convert("L")), strength)


def entry_background():
    # Dark blue: the white title, the lime, yellow and red captions and the white hint all read on it.
    img = gradient((800, 600), (10, 22, 58), (28, 58, 110))
    for centre, radius, colour, strength in [
        ((640, 110), 170, (70, 110, 190), 0.45),
        ((120, 520), 210, (40, 90, 150), 0.35),
        ((700, 520), 120, (90, 70, 160), 0.35),
    ]:
        img = glow(img, centre, radius, colour, strength)
    d = ImageDraw.Draw(img)
    # A faint grid of ticks, the motif of a ballot paper, kept dim so that it never competes with text.
    for gy in range(30, 600, 60):
        for gx in range(30, 800, 60):
            c = (255, 255, 255)
            d.line((gx - 5, gy, gx - 1, gy + 4), fill=blend_to(img.getpixel((gx, gy)), c, 0.10), width=2)
            d.line((gx - 1, gy + 4, gx + 7, gy - 6), fill=blend_to(img.getpixel((gx, gy)), c, 0.10), width=2)
    img.save(out("entry-background.jpg"), "JPEG", quality=90, progressive=False, subsampling=2)


def blend_to(base, colour, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(base, colour))


def scene_background():
    # Three calm dark bands under the bars; the bars, bevels and markers carry the result.
    img = Image.new("RGB", (800, 600))
    bands = [((30, 64, 48), (14, 34, 26)), ((64, 60, 26), (34, 32, 14)), ((70, 30, 34), (36, 14, 18))]
    for i, (top, bottom) in enumerate(bands):
        img.paste(gradient((800, 200), top, bottom), (0, i * 200))
    img = glow(img, (620, 300), 260, (60, 60, 90), 0.25)
    img.save(out("scene-background.jpg"), "JPEG", quality=90, progressive=True, subsampling=2)


def face(size, tile, skin, outline, mouth):
    """A round face on an opaque tile; `mouth` is 'smile', 'flat' or 'frown'."""
    w, h = size
    W, H = w * SS, h * SS
    img = Image.new("RGB", (W, H), tile)
    d = ImageDraw.Draw(img)
    r = min(W, H) * 0.44
    cx, cy = W / 2, H / 2
    lw = round(min(W, H) * 0.045)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=skin, outline=outline, width=lw)
    # Highlight for a little depth.
    hr = r * 0.55
    d.ellipse((cx - r * 0.62, cy - r * 0.78, cx - r * 0.62 + hr, cy - r * 0.78 + hr * 0.6),
              fill=blend_to(skin, (255, 255, 255), 0.35))
    er = r * 0.12
    for ex in (cx - r * 0.36, cx + r * 0.36):
        d.ellipse((ex - er, cy - r * 0.30 - er * 1.3, ex + er, cy - r * 0.30 + er * 1.3), fill=outline)
    mw = r * 0.55
    my = cy + r * 0.30
    mlw = round(lw * 1.4)
    if mouth == "smile":
        d.arc((cx - mw, my - mw * 0.9, cx + mw, my + mw * 0.55), 15, 165, fill=outline, width=mlw)
    elif mouth == "frown":
        d.arc((cx - mw, my - mw * 0.05, cx + mw, my + mw * 1.1), 200, 340, fill=outline, width=mlw)
    else:
        d.line((cx - mw * 0.8, my + mw * 0.1, cx + mw * 0.8, my + mw * 0.1), fill=outline, width=mlw)
    return img.resize(size, Image.LANCZOS)


def markers():
    liked = face((83, 87), (230, 250, 230), (120, 220, 60), (20, 70, 20), "smile")
    liked.save(out("marker-liked.jpg"), "JPEG", quality=92, progressive=False)
    neutral = face((100, 100), (252, 248, 222), (250, 210, 40), (90, 70, 10), "flat")
    neutral.save(out("marker-indifferent.bmp"), "BMP")
    disliked = face((92, 88), (252, 232, 232), (240, 90, 70), (90, 15, 15), "frown")
    disliked.save(out("marker-disliked.jpg"), "JPEG", quality=92, progressive=False)


def start_glyph():
    # Magenta is the transparent key (the bottom-left pixel). No anti-aliasing, so no edge pixel is
    # a blend with the key. The button shows only rows 13 to 85, so the picture keeps within them.
    key = (255, 0, 255)
    img = Image.new("RGB", (100, 100), key)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((8, 16, 91, 83), radius=10, fill=(245, 245, 250), outline=(40, 40, 60), width=2)
    base = 74
    for x, height, colour in [(20, 40, (0, 200, 0)), (42, 26, (240, 200, 0)), (64, 14, (220, 0, 0))]:
        d.rectangle((x, base - height, x + 15, base), fill=colour, outline=(30, 30, 30))
    d.line((15, base + 1, 84, base + 1), fill=(30, 30, 30), width=2)
    assert img.getpixel((0, 99)) == key
    img.save(out("start-glyph.bmp"), "BMP")


def icon(size, draw, colours, name):
    W = size * SS
    img = Image.new("RGB", (W, W), (255, 255, 255))
    draw(ImageDraw.Draw(img), W)
    img = img.resize((size, size), Image.LANCZOS)
    img.quantize(colors=colours, method=Image.Quantize.MEDIANCUT).save(out(name), "PNG")


def theme_icons(size, draw, name):
    """The desktop's other icons of a program (and the window's): full colour, drawn from the same
    shapes."""
    W = size * SS
    img = Image.new("RGB", (W, W), (255, 255, 255))
    draw(ImageDraw.Draw(img), W)
    os.makedirs(out("icons"), exist_ok=True)
    img.resize((size, size), Image.LANCZOS).save(out(f"icons/{name}-{size}.png"), "PNG")


VOTE_BARS = [(0.55, (0, 200, 0)), (0.35, (250, 200, 0)), (0.22, (230, 40, 40))]


def rgb(colour):
    return "#%02x%02x%02x" % colour


def vote_svg(W=256):
    base, bw = W * 0.82, W * 0.18
    shapes = [f'<rect width="{W}" height="{W}" fill="{rgb((30, 60, 120))}"/>']
    for i, (hgt, colour) in enumerate(VOTE_BARS):
        x = W * 0.16 + i * W * 0.25
        shapes.append(f'<rect x="{x:g}" y="{base - hgt * W:g}" width="{bw:g}" height="{hgt * W:g}" '
                      f'fill="{rgb(colour)}"/>')
    shapes.append(f'<line x1="{W * 0.1:g}" y1="{base:g}" x2="{W * 0.9:g}" y2="{base:g}" '
                  f'stroke="#ffffff" stroke-width="{W / 24:g}"/>')
    return shapes


def mood_svg(W=256):
    r, c, er = W * 0.40, W / 2, W * 0.05
    shapes = [f'<rect width="{W}" height="{W}" fill="{rgb((20, 40, 90))}"/>',
              f'<circle cx="{c:g}" cy="{c:g}" r="{r - W / 40:g}" fill="{rgb((250, 220, 0))}" '
              f'stroke="#000000" stroke-width="{W / 20:g}"/>']
    for ex in (c - r * 0.38, c + r * 0.38):
        shapes.append(f'<circle cx="{ex:g}" cy="{c - r * 0.35:g}" r="{er:g}" fill="#000000"/>')
    # The smile: the arc from 20 to 160 degrees of the ellipse the PNG draws.
    cx, cy, rx, ry = c, c + r * 0.05, r * 0.55, r * 0.50
    x1, y1 = cx + rx * math.cos(math.radians(20)), cy + ry * math.sin(math.radians(20))
    x2, y2 = cx + rx * math.cos(math.radians(160)), cy + ry * math.sin(math.radians(160))
    shapes.append(f'<path d="M {x1:.1f} {y1:.1f} A {rx:g} {ry:g} 0 0 1 {x2:.1f} {y2:.1f}" '
                  f'fill="none" stroke="#000000" stroke-width="{W / 16:g}"/>')
    return shapes


def svg(shapes, name, W=256):
    body = "\n  ".join(shapes)
    with open(out(f"icons/{name}.svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{W}" '
                f'viewBox="0 0 {W} {W}">\n  {body}\n</svg>\n')


def draw_vote_icon(d, W):
    d.rectangle((0, 0, W - 1, W - 1), fill=(30, 60, 120))
    base = W * 0.82
    bw = W * 0.18
    for i, (hgt, colour) in enumerate(VOTE_BARS):
        x = W * 0.16 + i * W * 0.25
        d.rectangle((x, base - hgt * W, x + bw, base), fill=colour)
    d.line((W * 0.1, base, W * 0.9, base), fill=(255, 255, 255), width=W // 24)


def draw_mood_icon(d, W):
    d.rectangle((0, 0, W - 1, W - 1), fill=(20, 40, 90))
    r = W * 0.40
    c = W / 2
    d.ellipse((c - r, c - r, c + r, c + r), fill=(250, 220, 0), outline=(0, 0, 0), width=W // 20)
    er = W * 0.05
    for ex in (c - r * 0.38, c + r * 0.38):
        d.ellipse((ex - er, c - r * 0.35 - er, ex + er, c - r * 0.35 + er), fill=(0, 0, 0))
    d.arc((c - r * 0.55, c - r * 0.45, c + r * 0.55, c + r * 0.55), 20, 160, fill=(0, 0, 0), width=W // 16)


if __name__ == "__main__":
    entry_background()
    scene_background()
    markers()
    start_glyph()
    icon(32, draw_vote_icon, 256, "vote-icon.png")
    icon(32, draw_mood_icon, 16, "moodscreen-icon.png")
    for size in (16, 24, 48, 64, 128, 256):
        theme_icons(size, draw_vote_icon, "vote")
        theme_icons(size, draw_mood_icon, "moodscreen")
    svg(vote_svg(), "vote")
    svg(mood_svg(), "moodscreen")
