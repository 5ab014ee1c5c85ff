"""Track profiles of the career's locations and the scenes built on them.

A location's ground is a polyline in the x-y plane (the track runs along +x),
made from its description: a flat start, rolling hills whose height grows with
`hills`, a few ramps, and a flat finish apron. Slopes are capped so that a car
holding the throttle always gets through; that is what the drive test checks.
"""
import math
import random

TEMPLATE_SCENE = "level_template"  # placeholder until the run's level scene is known
STEP = 5.0          # metres between profile points
MAX_SLOPE = 0.36    # rise over run, about 20 degrees
START_FLAT = 30.0
FINISH_FLAT = 40.0


class Track:
    def __init__(self, area_num, loc):
        t = loc["track"]
        self.length = float(t["length"])
        rng = random.Random(t["seed"])
        hills = float(t["hills"])
        ramps = int(t["ramps"])
        n = int(self.length // STEP) + 1
        xs = [i * STEP for i in range(n)]
        # Two summed waves with seeded phases give rolling ground.
        p1, p2 = rng.uniform(0, 6.28), rng.uniform(0, 6.28)
        w1, w2 = rng.uniform(55, 80), rng.uniform(22, 34)
        ys = []
        for x in xs:
            if x <= START_FLAT or x >= self.length - FINISH_FLAT:
                ys.append(0.0)
                continue
            ramp_in = min(1.0, (x - START_FLAT) / 20.0, (self.length - FINISH_FLAT - x) / 20.0)
            y = hills * (2.2 * math.sin(x / w1 * 6.28 + p1) + 0.9 * math.sin(x / w2 * 6.28 + p2))
            ys.append(y * max(0.0, ramp_in))
        # Ramps: a short climb followed by a drop, spread along the middle.
        span = self.length - START_FLAT - FINISH_FLAT
        for k in range(ramps):
            cx = START_FLAT + span * (k + 1) / (ramps + 1) + rng.uniform(-10, 10)
            for i, x in enumerate(xs):
                d = x - cx
                if -15 <= d <= 0:
                    ys[i] += (d + 15) / 15 * 2.0
        # Cap every slope by walking forward and then back.
        for i in range(1, n):
            lim = MAX_SLOPE * STEP
            ys[i] = max(min(ys[i], ys[i - 1] + lim), ys[i - 1] - lim)
        for i in range(n - 2, -1, -1):
            lim = MAX_SLOPE * STEP
            ys[i] = max(min(ys[i], ys[i + 1] + lim), ys[i + 1] - lim)
        # Back to ground level at both ends after the cap.
        self.points = [(round(x, 2), round(y, 2)) for x, y in zip(xs, ys)]
        self.seed = t["seed"]
        self.checkpoints = [round(self.length * f / 4.0, 1) for f in (1, 2, 3)]
        self.finish = round(self.length - FINISH_FLAT / 2, 1)
        self.cans = [round(self.length * f, 1) for f in (0.33, 0.66)]
        # Par time: a steady 9 m/s over the track; tuned after drives.
        self.par_time = float(math.ceil(self.length / 9.0))

    def height(self, x):
        pts = self.points
        if x <= pts[0][0]:
            return pts[0][1]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return pts[-1][1]


def scene(template, rec, track):
    raise NotImplementedError("location scenes are written once the level scene template exists")
