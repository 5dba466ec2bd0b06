"""Invisible mark spike: a keyed, periodic spread-spectrum tile tied to a reference scale.

Two ways to find the tile again after resize and crop:
  design "A": the tile's period is read from the autocorrelation of the high-pass residual;
  design "B": the photo is resampled to the reference shorter side and a fixed grid of
              scales (for crops) is searched by the pilot's correlation peak.
Both share the tile, the code and the decoder, so the table compares synchronisation only.
"""
import hashlib

import numpy as np
from scipy import ndimage

S_REF = 512  # shorter side of the reference lattice, in lattice pixels
P = 64  # tile period in lattice pixels
CHIP = 2  # chip edge in lattice pixels
NC = P // CHIP  # chips per tile edge
N_PILOT = 256  # chips of the known pilot per tile
PAYLOAD_BITS = 64
CHECK_BITS = 40
CODE_BITS = PAYLOAD_BITS + CHECK_BITS
TARGET_PSNR = 41.5
DECODE_CANDIDATES = 8


def _rng(key: bytes, what: bytes):
    seed = hashlib.sha256(key + b"/" + what).digest()
    return np.random.default_rng(np.frombuffer(seed, dtype=np.uint64))


class Layout:
    """Keyed chip roles: which chips are pilot, which bit each data chip carries, and its sign."""

    def __init__(self, key: bytes):
        g = _rng(key, b"layout")
        perm = g.permutation(NC * NC)
        self.pilot_idx = perm[:N_PILOT]
        self.data_idx = perm[N_PILOT:]
        self.pilot_sign = g.choice([-1.0, 1.0], N_PILOT)
        self.data_bit = np.arange(self.data_idx.size) % CODE_BITS
        self.data_sign = g.choice([-1.0, 1.0], self.data_idx.size)
        pilot = np.zeros(NC * NC)
        pilot[self.pilot_idx] = self.pilot_sign
        self.pilot_tile = np.kron(pilot.reshape(NC, NC), np.ones((CHIP, CHIP)))
        self.pilot_fft_conj = np.conj(np.fft.fft2(self.pilot_tile))
        self.key = key


def check_bits(key: bytes, payload: np.ndarray) -> np.ndarray:
    h = hashlib.sha256(b"check/" + key + np.packbits(payload).tobytes()).digest()
    return np.unpackbits(np.frombuffer(h, dtype=np.uint8))[:CHECK_BITS]


def tile_for(layout: Layout, payload: np.ndarray) -> np.ndarray:
    code = np.concatenate([payload, check_bits(layout.key, payload)]).astype(float) * 2 - 1
    chips = np.zeros(NC * NC)
    chips[layout.pilot_idx] = layout.pilot_sign
    chips[layout.data_idx] = layout.data_sign * code[layout.data_bit]
    return np.kron(chips.reshape(NC, NC), np.ones((CHIP, CHIP)))


def _interp_matrix(n_out: int, coords: np.ndarray, n_in: int, wrap: bool) -> np.ndarray:
    """Dense bilinear interpolation matrix sampling n_in values at coords (one row per output)."""
    m = np.zeros((n_out, n_in), dtype=np.float32)
    i0 = np.floor(coords).astype(int)
    w = coords - i0
    rows = np.arange(n_out)
    if wrap:
        a, b = i0 % n_in, (i0 + 1) % n_in
    else:
        a, b = np.clip(i0, 0, n_in - 1), np.clip(i0 + 1, 0, n_in - 1)
    m[rows, a] += 1 - w
    m[rows, b] += w
    return m


def luma(rgb: np.ndarray) -> np.ndarray:
    rgb = rgb.astype(np.float32)
    return 0.299 * rgb[..., 0] + 0.587 * rgb[..., 1] + 0.114 * rgb[..., 2]


def perceptual_mask(y: np.ndarray) -> np.ndarray:
    """Weaker in flat areas: local contrast, normalised to mean 1 and clamped."""
    hp = y - ndimage.gaussian_filter(y, 2.0)
    act = np.sqrt(ndimage.gaussian_filter(hp * hp, 4.0))
    m = np.clip(act / (np.median(act) + 1e-6), 0.15, 3.0)
    return m / m.mean()


def embed(rgb: np.ndarray, key: bytes, payload: np.ndarray, target_psnr=TARGET_PSNR) -> np.ndarray:
    h, w = rgb.shape[:2]
    f = S_REF / min(h, w)  # lattice pixels per photo pixel
    layout = Layout(key)
    tile = tile_for(layout, payload).astype(np.float32)
    ry = _interp_matrix(h, (np.arange(h) + 0.5) * f - 0.5, P, wrap=True)
    rx = _interp_matrix(w, (np.arange(w) + 0.5) * f - 0.5, P, wrap=True)
    pattern = ry @ tile @ rx.T
    y = luma(rgb)
    d = perceptual_mask(y) * pattern
    alpha = np.sqrt((255.0**2 / 10 ** (target_psnr / 10)) / np.mean(d * d))
    out = rgb.astype(np.float32) + (alpha * d)[..., None]
    return np.clip(np.rint(out), 0, 255).astype(np.uint8)


def _residual(y: np.ndarray) -> np.ndarray:
    r = y - ndimage.uniform_filter(y, 5)
    s = np.sqrt(np.maximum(ndimage.uniform_filter(r * r, 9), 0)) + 2.0  # local whitening: busy areas count less
    r = r / s
    return np.clip(r, -3, 3)


def _to_working(y: np.ndarray) -> np.ndarray:
    """Downsample so the shorter side is at most the reference side (area average)."""
    s = min(y.shape)
    if s <= S_REF:
        return y
    z = S_REF / s
    return ndimage.zoom(ndimage.uniform_filter(y, max(1, int(round(1 / z)))), z, order=1)


def _lerp_axis(a: np.ndarray, coords: np.ndarray, axis: int) -> np.ndarray:
    n = a.shape[axis]
    i0 = np.clip(np.floor(coords).astype(int), 0, n - 1)
    i1 = np.clip(i0 + 1, 0, n - 1)
    w = (coords - np.floor(coords)).astype(np.float32)
    if axis == 0:
        return a[i0] * (1 - w)[:, None] + a[i1] * w[:, None]
    return a[:, i0] * (1 - w)[None, :] + a[:, i1] * w[None, :]


def _fold(r: np.ndarray, py: float, px: float) -> np.ndarray:
    """Resample so the period is exactly P along each axis, then sum all tiles."""
    ny = int(r.shape[0] * P / py)
    nx = int(r.shape[1] * P / px)
    s = _lerp_axis(r.astype(np.float32), np.arange(ny) * py / P, 0)
    s = _lerp_axis(s, np.arange(nx) * px / P, 1)
    ny2, nx2 = -(-ny // P) * P, -(-nx // P) * P
    pad = np.zeros((ny2, nx2), dtype=np.float32)
    pad[:ny, :nx] = s
    return pad.reshape(ny2 // P, P, nx2 // P, P).sum(axis=(0, 2))


def _pilot_peaks(layout: Layout, folded: np.ndarray):
    """(z, turn, dy, dx) of the pilot's circular correlation peak for each of the four turns."""
    out = []
    for t in range(4):
        ft = np.rot90(folded, t)
        c = np.real(np.fft.ifft2(np.fft.fft2(ft) * layout.pilot_fft_conj))
        i = int(np.argmax(c))
        dy, dx = divmod(i, P)
        z = (c.flat[i] - c.mean()) / (c.std() + 1e-9)
        out.append((z, t, dy, dx, ft))
    return out


def _decode(layout: Layout, ft: np.ndarray, dy: int, dx: int):
    g = np.roll(ft, (-dy, -dx), axis=(0, 1))
    chips = g.reshape(NC, CHIP, NC, CHIP).sum(axis=(1, 3)).ravel()
    soft = np.zeros(CODE_BITS)
    np.add.at(soft, layout.data_bit, chips[layout.data_idx] * layout.data_sign)
    bits = (soft > 0).astype(np.uint8)
    payload, check = bits[:PAYLOAD_BITS], bits[PAYLOAD_BITS:]
    ok = np.array_equal(check, check_bits(layout.key, payload))
    return ok, payload, soft


def _period(acf_line: np.ndarray, lo: int, hi: int):
    hi = min(hi, acf_line.size // 2 - 2)
    if hi <= lo:
        return None
    seg = acf_line[lo : hi + 1]
    p0 = lo + int(np.argmax(seg))
    top = acf_line[p0]
    # the largest peak may be a multiple of the period: take the smallest divisor that peaks too
    for d in (4, 3, 2):
        c = p0 / d
        if c < lo:
            continue
        a, b = int(np.floor(c)) - 1, int(np.ceil(c)) + 1
        if acf_line[a : b + 1].max() >= 0.5 * top:
            p0 = a + int(np.argmax(acf_line[a : b + 1]))
            break
    # refine from the peaks at k*p0 (sub-pixel, least squares through the origin)
    ks, ls = [], []
    k = 1
    while k * p0 + 3 < acf_line.size // 1.5 and k <= 8:
        c = int(round(k * (ls[-1] / ks[-1] if ks else p0)))
        a, b = max(1, c - 2), min(acf_line.size - 2, c + 2)
        if b < a:
            break
        j = a + int(np.argmax(acf_line[a : b + 1]))
        y0, y1, y2 = acf_line[j - 1], acf_line[j], acf_line[j + 1]
        den = y0 - 2 * y1 + y2
        off = 0.5 * (y0 - y2) / den if den < 0 else 0.0
        ks.append(k)
        ls.append(j + off)
        k += 1
    if not ks:
        return float(p0)
    ks, ls = np.array(ks, float), np.array(ls, float)
    return float((ks * ls).sum() / (ks * ks).sum())


def _acf_periods(r: np.ndarray):
    h, w = r.shape
    f = np.fft.rfft2(r, s=(2 * h, 2 * w))
    a = np.fft.irfft2(np.abs(f) ** 2, s=(2 * h, 2 * w))
    # average along the other axis over small lags to see the lattice, not one line of texture
    row = a[0, :w] + a[1, :w] + a[-1, :w]
    col = a[:h, 0] + a[:h, 1] + a[:h, -1]
    norm_r = np.maximum(w - np.arange(w), 1)
    norm_c = np.maximum(h - np.arange(h), 1)
    n = min(h, w)
    line = row[:n] / norm_r[:n] + col[:n] / norm_c[:n]  # square tiles: one period for both axes
    p = _period(line, 24, 400)
    return p, p


def detect(rgb: np.ndarray, key: bytes, design: str = "A"):
    """Returns (payload bits or None, pilot z). Declares a mark only when the keyed check matches.
    design "A7" is "A" with 7 near periods (0.15 % apart) instead of 3."""
    layout = Layout(key)
    y = luma(rgb) if rgb.ndim == 3 else rgb.astype(np.float32)
    if min(y.shape) < 16:
        return None, 0.0
    r = _residual(_to_working(y))
    cands = []
    if design in ("A", "A7"):
        px, py = _acf_periods(r)
        if px is None or py is None:
            return None, 0.0
        p = (px + py) / 2 if abs(px - py) < 0.05 * max(px, py) else None
        scales = [(py, px)] if p is None else [(p, p)]
        # near-periods: the sum over tiles smears if the period is off by a fraction of a pixel
        near = (0.997, 1.0, 1.003) if design == "A" else (0.9955, 0.997, 0.9985, 1.0, 1.0015, 1.003, 1.0045)
        scales = [(sy * e, sx * e) for (sy, sx) in scales for e in near]
    else:
        # reference shorter side P*8: an uncropped photo has period P; crops have larger periods
        base = P * min(r.shape) / S_REF
        scales = [(base * g, base * g) for g in np.exp(np.arange(0, np.log(4.0), np.log(1.01)))]
    for sy, sx in scales:
        if r.shape[0] < sy or r.shape[1] < sx:
            continue
        folded = _fold(r, sy, sx)
        for z, t, dy, dx, ft in _pilot_peaks(layout, folded):
            cands.append((z, t, dy, dx, ft))
    cands.sort(key=lambda c: -c[0])
    best_z = cands[0][0] if cands else 0.0
    for z, t, dy, dx, ft in cands[:DECODE_CANDIDATES]:
        ok, payload, soft = _decode(layout, ft, dy, dx)
        if ok:
            return payload, z
    return None, best_z
