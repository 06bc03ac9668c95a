"""A small SVG writer limited to what the game's SVG reader draws.

Only paths, basic shapes, groups with transforms, linear and radial gradients, strokes and
opacity are written: no text, filters, masks, clip paths, patterns, <use> or stylesheets.
Gradients are written before the shapes that use them, as the reader resolves them in order.

A Canvas can draw in silhouette mode: every shape is filled with one colour, shapes marked
as details (faces, highlights, patterns) and faint shapes are skipped, so the same drawing
code yields a character's plain silhouette.
"""

from contextlib import contextmanager


def num(v):
    """Formats a coordinate with at most two decimals, without trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def rounded_rect_path(x, y, w, h, r):
    """A closed rounded-rectangle subpath (for compound paths with holes)."""
    r = min(r, w / 2, h / 2)
    return (f"M{num(x + r)},{num(y)} H{num(x + w - r)} A{num(r)},{num(r)} 0 0 1 {num(x + w)},{num(y + r)} "
            f"V{num(y + h - r)} A{num(r)},{num(r)} 0 0 1 {num(x + w - r)},{num(y + h)} "
            f"H{num(x + r)} A{num(r)},{num(r)} 0 0 1 {num(x)},{num(y + h - r)} "
            f"V{num(y + r)} A{num(r)},{num(r)} 0 0 1 {num(x + r)},{num(y)} Z")


def circle_path(cx, cy, r):
    """A closed circle subpath drawn as two arcs."""
    return (f"M{num(cx - r)},{num(cy)} A{num(r)},{num(r)} 0 1 0 {num(cx + r)},{num(cy)} "
            f"A{num(r)},{num(r)} 0 1 0 {num(cx - r)},{num(cy)} Z")


def ellipse_path(cx, cy, rx, ry):
    return (f"M{num(cx - rx)},{num(cy)} A{num(rx)},{num(ry)} 0 1 0 {num(cx + rx)},{num(cy)} "
            f"A{num(rx)},{num(ry)} 0 1 0 {num(cx - rx)},{num(cy)} Z")


class Canvas:
    def __init__(self, width, height, silhouette=None):
        self.width = width
        self.height = height
        self.silhouette = silhouette
        self._defs = []
        self._body = []
        self._next_id = 0

    # Paints -------------------------------------------------------------------------------

    def _id(self):
        self._next_id += 1
        return f"g{self._next_id}"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else 1
            extra = f' stop-opacity="{num(opacity)}"' if opacity != 1 else ""
            out.append(f'<stop offset="{num(offset)}" stop-color="{colour}"{extra}/>')
        return "".join(out)

    @staticmethod
    def _coord(v, user):
        # The reader takes a plain number as pixels even in the shape's bounding-box units,
        # so box-relative coordinates are written as percentages.
        return num(v) if user else num(v * 100) + "%"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient (default: top to bottom over the shape's box); returns a paint."""
        if self.silhouette:
            return self.silhouette
        gid = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        k = lambda v: self._coord(v, user)  # noqa: E731
        self._defs.append(f'<linearGradient id="{gid}" x1="{k(x1)}" y1="{k(y1)}" x2="{k(x2)}" '
                          f'y2="{k(y2)}"{units}>{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        """A radial gradient (default: centred on the shape's box); returns a paint."""
        if self.silhouette:
            return self.silhouette
        gid = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        k = lambda v: self._coord(v, user)  # noqa: E731
        focus = ""
        if fx is not None:
            focus = f' fx="{k(fx)}" fy="{k(fy)}"'
        self._defs.append(f'<radialGradient id="{gid}" cx="{k(cx)}" cy="{k(cy)}" r="{k(r)}"{focus}'
                          f'{units}>{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    # Shapes -------------------------------------------------------------------------------

    def _emit(self, tag, geometry, fill="none", stroke=None, width=None, opacity=1.0,
              detail=False, cap=None, join=None, evenodd=False):
        if self.silhouette:
            if detail or opacity < 0.6:
                return
            fill = self.silhouette if fill != "none" else "none"
            stroke = self.silhouette if stroke else None
            opacity = 1.0
        attrs = [geometry, f'fill="{fill}"']
        if evenodd:
            attrs.append('fill-rule="evenodd"')
        if stroke:
            attrs.append(f'stroke="{stroke}" stroke-width="{num(width or 1)}"')
            if cap:
                attrs.append(f'stroke-linecap="{cap}"')
            if join:
                attrs.append(f'stroke-linejoin="{join}"')
        if opacity != 1.0:
            attrs.append(f'opacity="{num(opacity)}"')
        self._body.append(f"<{tag} {' '.join(attrs)}/>")

    def rect(self, x, y, w, h, r=0, **style):
        rr = f' rx="{num(r)}" ry="{num(r)}"' if r else ""
        self._emit("rect", f'x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"{rr}', **style)

    def circle(self, cx, cy, r, **style):
        self._emit("circle", f'cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"', **style)

    def ellipse(self, cx, cy, rx, ry, **style):
        self._emit("ellipse", f'cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}"', **style)

    def path(self, d, **style):
        self._emit("path", f'd="{d}"', **style)

    def polygon(self, points, **style):
        self._emit("polygon", f'points="{pts(points)}"', **style)

    def line(self, x1, y1, x2, y2, stroke, width, **style):
        style.setdefault("cap", "round")
        self._emit("line", f'x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}"',
                   stroke=stroke, width=width, **style)

    def polyline(self, points, stroke, width, **style):
        style.setdefault("cap", "round")
        style.setdefault("join", "round")
        self._emit("polyline", f'points="{pts(points)}"', stroke=stroke, width=width, **style)

    @contextmanager
    def group(self, transform=None, opacity=1.0):
        """Shapes drawn inside share a transform; opacity applies to each shape of the group
        that sets none itself (the reader does not compose nested opacities)."""
        attrs = []
        if transform:
            attrs.append(f'transform="{transform}"')
        if opacity != 1.0 and not self.silhouette:
            attrs.append(f'opacity="{num(opacity)}"')
        self._body.append(f"<g {' '.join(attrs)}>" if attrs else "<g>")
        try:
            yield self
        finally:
            self._body.append("</g>")

    def svg(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">')
        defs = f"<defs>{''.join(self._defs)}</defs>" if self._defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self._body) + "\n</svg>\n"
