#!/usr/bin/env python3
# Writes the tool-bar pictures of RESOURCE.DLL as SVG files into data/resource/.
# Run once after changing a drawing; the SVG text is what gets committed.
import os, sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'resource')
INK = '#37474f'      # outlines
BLUE = '#1e88e5'
RED = '#e53935'
GREEN = '#43a047'
YELLOW = '#fbc02d'
PAPER = '#ffffff'
GREY = '#90a4ae'

def svg(body, w=24, h=24):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')

def page(extra=''):
    return (f'<path d="M5 2.5h9l5 5v14H5z" fill="{PAPER}" stroke="{INK}"/>'
            f'<path d="M14 2.5v5h5" fill="none" stroke="{INK}"/>' + extra)

def arrow(d, colour=BLUE):
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>'

def letter(ch, colour=INK, weight='bold', style='normal', deco='none', size=15, y=18):
    return (f'<text x="12" y="{y}" font-family="DejaVu Sans, NanumGothic, sans-serif" font-size="{size}" '
            f'font-weight="{weight}" font-style="{style}" text-decoration="{deco}" fill="{colour}" '
            f'text-anchor="middle">{ch}</text>')

def lines(xs, width=2):
    return ''.join(f'<path d="M{a} {y}h{b}" stroke="{INK}" stroke-width="{width}"/>' for a, y, b in xs)

def bars(x0=3):
    return ''.join(f'<rect x="{x0 + i * 2}" y="5" width="{1 if i % 2 else 1.4}" height="12" fill="{INK}"/>'
                   for i in range(9))

ICONS = {
    'ICON_NEW': page(f'<path d="M9 14h6M12 11v6" stroke="{GREEN}" stroke-width="2"/>'),
    'ICON_OPEN': f'<path d="M2.5 6.5h7l2 2h9v12h-18z" fill="{YELLOW}" stroke="{INK}"/>'
                 f'<path d="M2.5 20.5l3-8h17l-3 8z" fill="#ffe082" stroke="{INK}"/>',
    'ICON_SAVE': f'<rect x="3.5" y="3.5" width="17" height="17" rx="1.5" fill="{BLUE}" stroke="{INK}"/>'
                 f'<rect x="7" y="4" width="10" height="6" fill="{PAPER}"/><rect x="7" y="14" width="10" height="6" fill="#bbdefb"/>',
    'ICON_CUT': f'<circle cx="7" cy="18" r="3" fill="none" stroke="{INK}" stroke-width="1.6"/>'
                f'<circle cx="17" cy="18" r="3" fill="none" stroke="{INK}" stroke-width="1.6"/>'
                f'<path d="M9 16L17 3M15 16L7 3" stroke="{GREY}" stroke-width="1.8"/>',
    'ICON_COPY': f'<rect x="3.5" y="3.5" width="11" height="13" fill="{PAPER}" stroke="{INK}"/>'
                 f'<rect x="9.5" y="7.5" width="11" height="13" fill="#e3f2fd" stroke="{INK}"/>',
    'ICON_PASTE': f'<rect x="4.5" y="4.5" width="13" height="16" rx="1" fill="#bcaaa4" stroke="{INK}"/>'
                  f'<rect x="8" y="3" width="6" height="3" fill="{GREY}" stroke="{INK}" stroke-width=".8"/>'
                  f'<rect x="10.5" y="9.5" width="10" height="12" fill="{PAPER}" stroke="{INK}"/>',
    'ICON_PREVIEW': page(f'<circle cx="11" cy="13" r="4" fill="#e3f2fd" stroke="{BLUE}" stroke-width="1.6"/>'
                         f'<path d="M14 16l5 5" stroke="{BLUE}" stroke-width="2.2"/>'),
    'ICON_PRINT': f'<rect x="6.5" y="3.5" width="11" height="6" fill="{PAPER}" stroke="{INK}"/>'
                  f'<rect x="2.5" y="9.5" width="19" height="8" rx="1.5" fill="{GREY}" stroke="{INK}"/>'
                  f'<rect x="6.5" y="14.5" width="11" height="6" fill="{PAPER}" stroke="{INK}"/>'
                  f'<circle cx="18" cy="12" r="1" fill="{GREEN}"/>',
    'ICON_ZOOMIN': f'<circle cx="10" cy="10" r="6.5" fill="#e3f2fd" stroke="{INK}" stroke-width="1.6"/>'
                   f'<path d="M15 15l6 6" stroke="{INK}" stroke-width="2.5"/>'
                   f'<path d="M7 10h6M10 7v6" stroke="{BLUE}" stroke-width="1.8"/>',
    'ICON_ZOOMOUT': f'<circle cx="10" cy="10" r="6.5" fill="#e3f2fd" stroke="{INK}" stroke-width="1.6"/>'
                    f'<path d="M15 15l6 6" stroke="{INK}" stroke-width="2.5"/>'
                    f'<path d="M7 10h6" stroke="{BLUE}" stroke-width="1.8"/>',
    'ICON_DBMANAGE': f'<ellipse cx="10" cy="6" rx="7" ry="2.5" fill="#c5e1a5" stroke="{INK}"/>'
                     f'<path d="M3 6v11c0 1.4 3.1 2.5 7 2.5s7-1.1 7-2.5V6" fill="#c5e1a5" stroke="{INK}"/>'
                     f'<circle cx="18" cy="17" r="3.5" fill="{GREY}" stroke="{INK}"/>',
    'ICON_DBMAKE': f'<ellipse cx="10" cy="6" rx="7" ry="2.5" fill="#c5e1a5" stroke="{INK}"/>'
                   f'<path d="M3 6v11c0 1.4 3.1 2.5 7 2.5s7-1.1 7-2.5V6" fill="#c5e1a5" stroke="{INK}"/>'
                   f'<path d="M18 13v8M14 17h8" stroke="{GREEN}" stroke-width="2.2"/>',
    'ICON_DBOPEN': f'<ellipse cx="10" cy="6" rx="7" ry="2.5" fill="#c5e1a5" stroke="{INK}"/>'
                   f'<path d="M3 6v11c0 1.4 3.1 2.5 7 2.5s7-1.1 7-2.5V6" fill="#c5e1a5" stroke="{INK}"/>'
                   f'<path d="M13.5 14.5h4l1 1h4v6h-9z" fill="{YELLOW}" stroke="{INK}" stroke-width=".8"/>',
    'ICON_L_ROTATE': arrow('M8 5H15a5 5 0 0 1 0 10H9') + arrow('M11 2L8 5l3 3'),
    'ICON_R_ROTATE': arrow('M16 5H9a5 5 0 0 0 0 10h6') + arrow('M13 2l3 3-3 3'),
    'ICON_LR_FLIP': f'<path d="M12 3v18" stroke="{GREY}" stroke-dasharray="2 1.5"/>'
                    f'<path d="M10 6v12L3 18z" fill="{BLUE}"/><path d="M14 6v12l7 0z" fill="none" stroke="{BLUE}"/>',
    'ICON_UD_FLIP': f'<path d="M3 12h18" stroke="{GREY}" stroke-dasharray="2 1.5"/>'
                    f'<path d="M6 10h12L6 3z" fill="{BLUE}"/><path d="M6 14h12L6 21z" fill="none" stroke="{BLUE}"/>',
    'ICON_BRINGTOFRONT': f'<rect x="3.5" y="3.5" width="10" height="10" fill="{GREY}" stroke="{INK}"/>'
                         f'<rect x="10.5" y="10.5" width="10" height="10" fill="{GREY}" stroke="{INK}"/>'
                         f'<rect x="7.5" y="7.5" width="9" height="9" fill="{BLUE}" stroke="{INK}"/>',
    'ICON_SENDTOBACK': f'<rect x="7.5" y="7.5" width="9" height="9" fill="{BLUE}" stroke="{INK}"/>'
                       f'<rect x="3.5" y="3.5" width="7" height="7" fill="{GREY}" stroke="{INK}"/>'
                       f'<rect x="13.5" y="13.5" width="7" height="7" fill="{GREY}" stroke="{INK}"/>',
    'ICON_TOBRING': f'<rect x="9.5" y="9.5" width="11" height="11" fill="{GREY}" stroke="{INK}"/>'
                    f'<rect x="3.5" y="3.5" width="11" height="11" fill="{BLUE}" stroke="{INK}"/>',
    'ICON_TOBACK': f'<rect x="3.5" y="3.5" width="11" height="11" fill="{BLUE}" stroke="{INK}"/>'
                   f'<rect x="9.5" y="9.5" width="11" height="11" fill="{GREY}" stroke="{INK}"/>',
    'ICON_GARO': f'<rect x="2.5" y="6.5" width="19" height="11" fill="{PAPER}" stroke="{INK}"/>'
                 + arrow('M6 12h12M15 9l3 3-3 3'),
    'ICON_SERO': f'<rect x="6.5" y="2.5" width="11" height="19" fill="{PAPER}" stroke="{INK}"/>'
                 + arrow('M12 6v12M9 15l3 3 3-3'),
    'ICON_HOMEPAGE': f'<path d="M3 12L12 4l9 8" fill="none" stroke="{INK}" stroke-width="1.8"/>'
                     f'<path d="M5.5 11v9.5h13V11" fill="#ffe0b2" stroke="{INK}"/>'
                     f'<rect x="10" y="14" width="4" height="6.5" fill="{RED}"/>',
    'ICON_HELP': f'<circle cx="12" cy="12" r="9.5" fill="{BLUE}"/>' + letter('?', PAPER, size=15, y=17.5),
    'ICON_CDR': f'<circle cx="12" cy="12" r="9.5" fill="#e1f5fe" stroke="{INK}"/>'
                f'<circle cx="12" cy="12" r="6" fill="none" stroke="#b39ddb" stroke-width="2"/>'
                f'<circle cx="12" cy="12" r="2.2" fill="{PAPER}" stroke="{INK}"/>',
    'ICON_UNDERLINE': letter('U', size=14, y=15) + f'<path d="M6 20h12" stroke="{INK}" stroke-width="2"/>',
    'ICON_ITALIC': letter('I', style='italic', weight='bold', size=17),
    'ICON_BOLD': letter('B', weight='bold', size=17),
    'ICON_FONTCOLOR': letter('A', size=15, y=16) + f'<rect x="4" y="18" width="16" height="4" fill="{RED}"/>',
    'ICON_L_ALIGN': lines([(3, 5, 18), (3, 9, 12), (3, 13, 18), (3, 17, 10)]),
    'ICON_C_ALIGN': lines([(3, 5, 18), (6, 9, 12), (3, 13, 18), (7, 17, 10)]),
    'ICON_R_ALIGN': lines([(3, 5, 18), (9, 9, 12), (3, 13, 18), (11, 17, 10)]),
    'ICON_OBJ_LEFTALIGN': f'<path d="M3.5 2v20" stroke="{INK}" stroke-width="1.5"/>'
                          f'<rect x="5" y="5" width="14" height="5" fill="{BLUE}"/><rect x="5" y="14" width="9" height="5" fill="{BLUE}"/>',
    'ICON_OBJ_RIGHTALIGN': f'<path d="M20.5 2v20" stroke="{INK}" stroke-width="1.5"/>'
                           f'<rect x="5" y="5" width="14" height="5" fill="{BLUE}"/><rect x="10" y="14" width="9" height="5" fill="{BLUE}"/>',
    'ICON_OBJ_TOPALIGN': f'<path d="M2 3.5h20" stroke="{INK}" stroke-width="1.5"/>'
                         f'<rect x="5" y="5" width="5" height="14" fill="{BLUE}"/><rect x="14" y="5" width="5" height="9" fill="{BLUE}"/>',
    'ICON_TEXT': letter('T', INK, size=19, y=20),
    'ICON_IMAGE': f'<rect x="2.5" y="4.5" width="19" height="15" fill="#e3f2fd" stroke="{INK}"/>'
                  f'<path d="M3 19l6-7 4 5 3-3 5 5z" fill="{GREEN}"/><circle cx="16.5" cy="8.5" r="2" fill="{YELLOW}"/>',
    'ICON_CLIPART': f'<path d="M12 3l2.6 5.6 6.1.7-4.5 4.2 1.2 6-5.4-3-5.4 3 1.2-6-4.5-4.2 6.1-.7z" fill="{YELLOW}" stroke="{INK}"/>',
    'ICON_GRADIENT': '<defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#0d47a1"/>'
                     '<stop offset="1" stop-color="#e3f2fd"/></linearGradient></defs>'
                     f'<rect x="2.5" y="4.5" width="19" height="15" fill="url(#g)" stroke="{INK}"/>',
    'ICON_WORDART': f'<path d="M3 17c4-8 14-8 18 0" fill="none" stroke="{GREY}" stroke-width="1" stroke-dasharray="2 1.5"/>'
                    + letter('A', '#8e24aa', size=16, y=16),
    'ICON_SERIALNO': f'<rect x="2.5" y="5.5" width="19" height="13" rx="2" fill="{PAPER}" stroke="{INK}"/>'
                     + letter('123', BLUE, size=9, y=15.5),
    'ICON_BARCODE': bars(),
    'ICON_BARCODE2D': ''.join(f'<rect x="{3 + (i % 6) * 3}" y="{3 + (i // 6) * 3}" width="3" height="3" fill="{INK}"/>'
                              for i in range(36) if (i * 7 + i // 6) % 3 != 1),
    'ICON_ZIPBARCODE': ''.join(f'<rect x="{3 + i * 2}" y="{5 if i % 3 else 8}" width="1.2" height="{14 if i % 3 else 8}" fill="{INK}"/>'
                               for i in range(10)),
    'ICON_ZIPCODE': ''.join(f'<rect x="{2.5 + i * 3.5}" y="7.5" width="3" height="9" fill="{PAPER}" stroke="{RED}"/>'
                            for i in range(6)),
    'ICON_LINE': f'<path d="M3 21L21 3" stroke="{INK}" stroke-width="2"/>',
    'ICON_DLINE': f'<path d="M3 12h18" stroke="{INK}" stroke-width="2"/>',
    'ICON_VLINE': f'<path d="M12 3v18" stroke="{INK}" stroke-width="2"/>',
    'ICON_ROUNDRECT': f'<rect x="3.5" y="5.5" width="17" height="13" rx="4" fill="{PAPER}" stroke="{INK}" stroke-width="1.6"/>',
    'ICON_RECT': f'<rect x="3.5" y="5.5" width="17" height="13" fill="{PAPER}" stroke="{INK}" stroke-width="1.6"/>',
    'ICON_ELLIPSE': f'<ellipse cx="12" cy="12" rx="9" ry="7" fill="{PAPER}" stroke="{INK}" stroke-width="1.6"/>',
    'ICON_SHAPETABLE': f'<rect x="3.5" y="4.5" width="17" height="15" fill="{PAPER}" stroke="{INK}"/>'
                       f'<path d="M3.5 9.5h17M3.5 14.5h17M9.5 4.5v15M15.5 4.5v15" stroke="{INK}"/>',
    'ICON_LINECOLOR': f'<path d="M4 16L16 4l3 3L7 19H4z" fill="{GREY}" stroke="{INK}"/>'
                      f'<rect x="3" y="20" width="18" height="3" fill="{BLUE}"/>',
    'ICON_FILLCOLOR': f'<path d="M5 11l7-7 7 7-7 7z" fill="{PAPER}" stroke="{INK}"/>'
                      f'<path d="M19 13c1.5 2 2 3 2 4a2 2 0 0 1-4 0c0-1 .5-2 2-4z" fill="{BLUE}"/>'
                      f'<rect x="3" y="20" width="18" height="3" fill="{YELLOW}"/>',
    'ICON_LINETHICK': f'<path d="M3 5h18" stroke="{INK}"/><path d="M3 10h18" stroke="{INK}" stroke-width="2"/>'
                      f'<path d="M3 16.5h18" stroke="{INK}" stroke-width="4"/>',
    'ICON_LINESTYLE': f'<path d="M3 5h18" stroke="{INK}" stroke-width="2"/>'
                      f'<path d="M3 11h18" stroke="{INK}" stroke-width="2" stroke-dasharray="4 2"/>'
                      f'<path d="M3 17h18" stroke="{INK}" stroke-width="2" stroke-dasharray="1.5 2"/>',
}

def tile(w, h, horizontal, cap=None):
    grad = ('x1="0" y1="0" x2="0" y2="1"' if horizontal else 'x1="0" y1="0" x2="1" y2="0"')
    body = (f'<defs><linearGradient id="t" {grad}><stop offset="0" stop-color="#fafcfd"/>'
            f'<stop offset=".55" stop-color="#e4eaee"/><stop offset="1" stop-color="#c9d3d9"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#t)"/>')
    if cap == 'left':
        body += f'<path d="M3 6v17M5 6v17" stroke="{GREY}" stroke-dasharray="1 1"/>'
    elif cap == 'right':
        body += f'<path d="M{w - .5} 0v{h}" stroke="{GREY}"/>'
    elif cap == 'top':
        body += f'<path d="M6 3h17M6 5h17" stroke="{GREY}" stroke-dasharray="1 1"/>'
    elif cap == 'bottom':
        body += f'<path d="M0 {h - .5}h{w}" stroke="{GREY}"/>'
    return svg(body, w, h)

TILES = {
    'TBACK_LEFT_3': tile(9, 29, True, 'left'),
    'TBACK_3': tile(16, 29, True),
    'TBACK_RIGHT_3': tile(15, 29, True, 'right'),
    'LBACK_TOP_3': tile(29, 9, False, 'top'),
    'LBACK_3': tile(29, 16, False),
    'LBACK_BOTTOM_3': tile(29, 15, False, 'bottom'),
}

def main():
    os.makedirs(OUT, exist_ok=True)
    for name, body in ICONS.items():
        with open(os.path.join(OUT, name + '.svg'), 'w') as f:
            f.write(svg(body))
    for name, text in TILES.items():
        with open(os.path.join(OUT, name + '.svg'), 'w') as f:
            f.write(text)
    print(len(ICONS), 'icons,', len(TILES), 'tiles')

if __name__ == '__main__':
    sys.exit(main())
