#!/usr/bin/env python3
"""The balance of the campaign, from the level bot's runs (levelbot --runs FILE).

  balance.py limits RUNS.csv...            sets each match-three level's move limit and stars in
                                           content-src/levels from runs at difficulty 3 (no limit)
  balance.py report OUT_DIR RUNS.csv...    writes OUT_DIR/balance.md (tables per level and per map
                                           page) and OUT_DIR/balance.svg (win and 3-star rates)

How the limits are chosen, per level on map page P (12 levels a page):
  - the random player's moves to win (half a log-normal curve through their quartiles, half the runs
    themselves) give the limit at which it wins its page's share: about 90 % on page 1 falling evenly to 45 % on
    page 8 (the rounding carried from level to level within a page);
  - at relaxed pace (a quarter more moves) it still wins 60 % of a page: where it would not, every
    share of the page is raised alike, and the pages before it keep at least 6 points above it;
  - a level that teaches a new thing (its source starts with "# Teaches") is set for 90 %, and the
    page's other levels make up for it; so do they for the page's zombie levels, whose runs (given
    among RUNS.csv) count as measured: the pace does not change them and they have no limit to set;
  - the limit never drops below the goal-aware player's 90th percentile of runs plus a margin, so it
    wins at least 4 of 5 on fresh boards;
  - three stars at the goal-aware player's 40th percentile (so it takes them in about half its wins),
    two stars half-way from its slowest win to the limit.
The report counts a run as won at difficulty d when it won within the limit in force there (the
level's at 1, a quarter more at 2): the bot plays the same moves whatever the limit.
"""
import csv
import math
import os
import re
import statistics
import sys

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content-src", "levels")
PAGES = 8
MARGIN = 2
# The random player's share of a page at relaxed pace (a quarter more moves): 60 % asked, with a margin
# for boards the fitting did not see (fitted on forty seeds, the last page came out six points lower
# on thirty fresh ones than on the fitting's own).
RELAXED_TARGET = 0.68
# The least a page is easier than the next one, for the random player at Classic: a page's share
# moves by two or three points from one set of thirty seeds to the next, so a smaller step can show
# as a page easier than the one before.
STEP_MIN = 0.06
TEACHING_TARGET = 0.9  # the random player's share of a level that teaches a new thing


def page_levels(page):
    return range(12 * page - 11, 12 * page + 1)


def page_runs(per_level, page, pace, policy):
    return [x for level in page_levels(page) for x in per_level.get((level, pace, policy), [])]


def random_target(page):
    # From 90 % on the first page to 45 % on the last in even steps. A quarter more moves buys the
    # random player only about twenty points and zombie levels do not change with the pace, so a
    # last page under about 45 % at Classic would fall under 60 % at relaxed pace.
    return 0.90 - (page - 1) * (0.45 / (PAGES - 1))


def read_runs(paths):
    runs = {}
    for path in paths:
        with open(path) as f:
            for row in csv.DictReader(f):
                key = (int(row["level"]), row["policy"])
                moves = int(row["moves"]) if row["won"] == "1" else math.inf
                runs.setdefault(key, []).append(moves)
    return runs


def quantile(values, q):
    v = sorted(values)
    if not v:
        return math.inf
    pos = q * (len(v) - 1)
    lo, hi = math.floor(pos), math.ceil(pos)
    if math.isinf(v[hi]) or math.isinf(v[lo]):
        return v[hi] if not math.isinf(v[hi]) else math.inf
    return v[lo] + (v[hi] - v[lo]) * (pos - lo)


def source_path(level):
    return os.path.join(SOURCES, "%03d.level" % level)


def read_source(level):
    with open(source_path(level)) as f:
        text = f.read()
    mode = re.search(r"^mode\s+(\S+)", text, re.M).group(1)
    moves = re.search(r"^moves\s+(\d+)", text, re.M)
    stars = re.search(r"^stars\s+(\d+)\s+(\d+)", text, re.M)
    return text, mode, int(moves.group(1)) if moves else 0, (int(stars.group(1)), int(stars.group(2))) if stars else (0, 0)


def at_pace(limit, stars, pace):
    """The move limit and the three- and two-star marks in force at a pace, as the game sets them: a
    quarter more of each at relaxed pace."""
    if pace != 2:
        return limit, stars[0], stars[1]
    return int(limit * 1.25), int(stars[0] * 1.25), int(stars[1] * 1.25)


def is_teaching(text):
    return text.lstrip().startswith("# Teaches")


def moves_model(r):
    """The random player's moves to win a level, as a log-normal fitted to the quartiles of its runs.
    Limits picked straight from a few sampled runs follow their noise: a limit just above a cluster
    of lucky runs wins far less on fresh boards. A smooth curve through the quartiles does not."""
    q25, q50, q75 = quantile(r, 0.25), quantile(r, 0.5), quantile(r, 0.75)
    if math.isinf(q50) or q25 <= 0:
        return None
    if not math.isinf(q75) and q75 > q25:
        sigma = (math.log(q75) - math.log(q25)) / 1.349
    else:
        sigma = (math.log(q50) - math.log(q25)) / 0.674
    return statistics.NormalDist(math.log(q50), max(sigma, 0.1))


def win_share(model, r, limit):
    # Half the smooth curve, half the runs themselves: the curve irons out the noise, the runs keep
    # what a log-normal misses (a level some boards make nearly unwinnable).
    sampled = sum(1 for x in r if x <= limit) / len(r)
    if model is None:
        return sampled
    return 0.5 * model.cdf(math.log(max(limit, 1))) + 0.5 * sampled


def set_limits(paths):
    runs = read_runs(paths)
    # From the last page back, so that a page raised for the relaxed pace lifts the pages before it
    # too and no page comes out easier than the one before it.
    below = 0.0
    for page in range(PAGES, 0, -1):
        below = set_page_limits(page, runs, below + STEP_MIN)


def set_page_limits(page, runs, at_least):
    """Sets one page's limits and stars; returns the random player's share of the page at Classic."""
    levels = page_levels(page)
    zombies, plan = {}, {}
    for level in levels:
        text, mode, old, old_stars = read_source(level)
        greedy, rnd = runs.get((level, "greedy")), runs.get((level, "random"))
        if mode != "match3":
            if rnd:
                zombies[level] = sum(1 for x in rnd if not math.isinf(x)) / len(rnd)
                print("level %2d page %d: zombies, the random player wins %d %%" % (level, page, round(100 * zombies[level])))
            continue
        if not greedy or not rnd:
            continue
        g, r = sorted(greedy), sorted(rnd)
        # Nine in ten of the goal-aware player's sampled wins, plus a margin, so that on fresh boards
        # it still wins at least four of five.
        floor_moves = g[min(len(g) - 1, int(math.ceil(0.9 * len(g))) - 1)]
        if math.isinf(floor_moves):
            print("level %d: the goal-aware player wins fewer than 9 of 10 runs at any limit" % level)
            finite_g = [x for x in g if not math.isinf(x)]
            floor_moves = max(finite_g) if finite_g else old
        plan[level] = dict(g=g, r=r, model=moves_model(r), floor=int(math.ceil(floor_moves)) + MARGIN,
                           text=text, old=old, old_stars=old_stars, teaching=is_teaching(text))

    # What is fixed comes first (zombie levels as measured, teaching levels at their own share); the
    # rest of the page makes up for it, the rounding carried from level to level. The pace does not
    # change zombie levels, so when the page falls short at relaxed pace, every other level's share
    # is raised alike until it does not.
    order = [lv for lv in plan if plan[lv]["teaching"]] + [lv for lv in plan if not plan[lv]["teaching"]]

    def fit(boost):
        target = random_target(page) + boost
        carry = sum(target - rate for rate in zombies.values())
        relaxed = classic = sum(zombies.values())
        for level in order:
            p = plan[level]
            wanted = TEACHING_TARGET if p["teaching"] else target + carry
            wanted = min(max(wanted, 0.02), 0.98)
            limit = min(range(8, 100), key=lambda m: abs(win_share(p["model"], p["r"], m) - wanted))
            limit = max(8, min(max(limit, p["floor"]), 99))
            p["limit"] = limit
            share = win_share(p["model"], p["r"], limit)
            carry += target - share
            classic += share
            relaxed += win_share(p["model"], p["r"], int(limit * 1.25))
        count = max(1, len(plan) + len(zombies))
        return classic / count, relaxed / count

    boost = max(0.0, at_least - random_target(page))
    while fit(boost)[1] < RELAXED_TARGET and boost < 0.5:
        boost += 0.01
    classic, relaxed = fit(boost)

    for level in sorted(plan):
        p = plan[level]
        limit, g, r = p["limit"], p["g"], p["r"]
        won = [x for x in g if x <= limit]
        three = max(1, int(math.floor(quantile(won, 0.4))))
        slowest = max(won)
        two = max(three + 1, int(round(slowest + (limit - slowest) * 0.5)))
        two = min(two, limit)
        three = min(three, two)
        text = re.sub(r"^moves\s+\d+.*$", "moves %d" % limit, p["text"], count=1, flags=re.M)
        text = re.sub(r"^stars\s+\d+\s+\d+.*$", "stars %d %d" % (three, two), text, count=1, flags=re.M)
        with open(source_path(level), "w") as f:
            f.write(text)
        print("level %2d page %d: moves %2d -> %2d (random wins %d %%, %d %% relaxed), stars %s -> %d %d" % (
            level, page, p["old"], limit, round(100 * win_share(p["model"], r, limit)),
            round(100 * win_share(p["model"], r, int(limit * 1.25))), p["old_stars"], three, two))
    print("page %d: the random player wins %d %% at Classic, %d %% at relaxed pace (shares raised by %d points)" % (
        page, round(100 * classic), round(100 * relaxed), round(100 * boost)))
    return classic


def seed_note(raw):
    seeds = sorted({int(r["seed"]) for r in raw})
    if not seeds:
        return "no runs"
    per = {}
    for r in raw:
        key = (r["level"], r["difficulty"], r["policy"])
        per[key] = per.get(key, 0) + 1
    lo, hi = min(per.values()), max(per.values())
    runs = "%d" % lo if lo == hi else "%d to %d" % (lo, hi)
    return "seeds %d..%d, %s runs a level and policy" % (seeds[0], seeds[-1], runs)


def report(out_dir, paths):
    raw = []
    for path in paths:
        with open(path) as f:
            raw += list(csv.DictReader(f))
    policies = sorted({r["policy"] for r in raw}, key=lambda p: ["greedy", "lookahead", "random", "nobomb"].index(p))
    sources = {level: read_source(level) for level in range(1, 101)}
    per_level = {}
    for r in raw:
        level = int(r["level"])
        text, mode, limit, stars = sources[level]
        diff = int(r["difficulty"])
        won = r["won"] == "1"
        moves = int(r["moves"])
        if diff == 3 and mode == "match3":
            # A run without a limit stands for both paces: won where it finished within the limit.
            for d in (1, 2):
                most, three, _ = at_pace(limit, stars, d)
                ok = won and moves <= most
                per_level.setdefault((level, d, r["policy"]), []).append((ok, ok and moves <= three))
        else:
            per_level.setdefault((level, diff, r["policy"]), []).append((won, won and int(r["stars"]) == 3))
    diffs = sorted({k[1] for k in per_level})
    os.makedirs(out_dir, exist_ok=True)
    lines = ["# Campaign balance", "",
             "Regenerate with `bash tools/levelbot/balance.sh` (see tools/levelbot/README.md).", "",
             "Match-three levels are played at difficulty 3 (no limit) and a run counts as won at Classic when it",
             "needed no more moves than the level's limit, at Relaxed no more than a quarter more: the bot plays",
             "the same moves whatever the limit. Zombie levels are played at each pace. The move limits and stars",
             "are fitted on seeds 1..100 (`balance.py limits`); this report plays seeds from 101 on, boards the",
             "fitting never saw (%s)." % seed_note(raw), "",
             "![win and 3-star rates](balance.svg)", ""]
    lines += ["## Per map page: win rate / 3-star share of wins", ""]
    header = "| pace | policy | " + " | ".join("page %d" % p for p in range(1, PAGES + 1)) + " |"
    lines += [header, "|" + "---|" * (PAGES + 2)]
    for d in diffs:
        for pol in policies:
            cells = []
            for page in range(1, PAGES + 1):
                res = page_runs(per_level, page, d, pol)
                if not res:
                    cells.append("-")
                    continue
                wins = sum(1 for w, _ in res if w)
                three = sum(1 for w, t in res if t)
                cells.append("%d %% / %d %%" % (round(100 * wins / len(res)), round(100 * three / max(1, wins))))
            lines.append("| %d | %s | %s |" % (d, pol, " | ".join(cells)))
    lines += ["", "## Per level (difficulty 1)", "", "| level | mode | moves | stars | " +
              " | ".join("%s win / 3-star" % p for p in policies) + " |", "|" + "---|" * (4 + len(policies))]
    for level in range(1, 97):
        text, mode, limit, stars = sources[level]
        cells = []
        for pol in policies:
            v = per_level.get((level, 1, pol))
            if not v:
                cells.append("-")
                continue
            wins = sum(1 for w, _ in v if w)
            cells.append("%d/%d / %d" % (wins, len(v), sum(1 for w, t in v if t)))
        lines.append("| %d | %s | %s | %s | %s |" % (level, mode, limit or "-", "%d %d" % stars if limit else "-", " | ".join(cells)))
    lines += economy(raw, sources)
    with open(os.path.join(out_dir, "balance.md"), "w") as f:
        f.write("\n".join(lines) + "\n")

    # The plot: win rate (solid) and 3-star rate (dotted) per level at difficulty 1, one colour a policy.
    w, h, left, top, pw, ph = 1100, 420, 50, 30, 1000, 320
    colours = {"greedy": "#1f77b4", "lookahead": "#2ca02c", "random": "#d62728", "nobomb": "#9467bd"}
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="12">' % (w, h),
           '<rect width="100%" height="100%" fill="white"/>']
    for page in range(PAGES + 1):
        x = left + pw * page * 12 / 96
        svg.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#ccc"/>' % (x, top, x, top + ph))
        if page < PAGES:
            svg.append('<text x="%.1f" y="%d" text-anchor="middle">page %d</text>' % (x + pw * 6 / 96, top + ph + 18, page + 1))
    for pct in (0, 50, 100):
        y = top + ph * (1 - pct / 100)
        svg.append('<text x="%d" y="%.1f" text-anchor="end">%d %%</text>' % (left - 6, y + 4, pct))
        svg.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#eee"/>' % (left, y, left + pw, y))
    for i, pol in enumerate(policies):
        for kind, dash in (("win", ""), ("three", ' stroke-dasharray="3,3"')):
            pts = []
            for level in range(1, 97):
                v = per_level.get((level, 1, pol))
                if not v:
                    continue
                wins = sum(1 for ww, _ in v if ww)
                rate = wins / len(v) if kind == "win" else sum(1 for ww, t in v if t) / len(v)
                pts.append("%.1f,%.1f" % (left + pw * (level - 0.5) / 96, top + ph * (1 - rate)))
            svg.append('<polyline fill="none" stroke="%s" stroke-width="1.5"%s points="%s"/>' % (colours.get(pol, "#000"), dash, " ".join(pts)))
        # The page's win rate as a broad band: the curve a player feels, under the levels' noise.
        for page in range(1, PAGES + 1):
            res = page_runs(per_level, page, 1, pol)
            if res:
                y = top + ph * (1 - sum(1 for won, _ in res if won) / len(res))
                x0, x1 = left + pw * (page - 1) * 12 / 96, left + pw * page * 12 / 96
                svg.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="6" stroke-opacity="0.45"/>' % (
                    x0, y, x1, y, colours.get(pol, "#000")))
        svg.append('<text x="%d" y="%d" fill="%s">%s: win (solid; broad: the page), 3 stars (dotted)</text>' % (
            left + 10 + 360 * i, 18, colours.get(pol, "#000"), pol))
    svg.append("</svg>")
    with open(os.path.join(out_dir, "balance.svg"), "w") as f:
        f.write("\n".join(svg) + "\n")
    print("wrote %s/balance.md and balance.svg" % out_dir)

STAGE_TOTALS = [1300, 2300, 2800, 3240, 3840]  # section 1 of prices.txt, five parts a stage
STAR_PAY = {1: 25, 2: 15}                       # section 5: pearls per star at Classic, at Relaxed
STAR_TROPHIES = [(50, 250), (120, 500), (200, 750)]
LEVEL_TROPHIES = {1: 100, 48: 500, 96: 1500}


def economy(raw, sources):
    """What a player earns along the map, playing each level once, against what the resort costs."""
    pay = {}  # (policy, pace) -> per level (pearls, stars) averaged over runs
    for r in raw:
        level, diff, pol = int(r["level"]), int(r["difficulty"]), r["policy"]
        text, mode, limit, stars = sources[level]
        moves, won, coins = int(r["moves"]), r["won"] == "1", int(r["coins"])
        for pace in ((1, 2) if diff == 3 and mode == "match3" else (diff,)):
            if pace not in (1, 2):
                continue
            if diff == 3 and mode == "match3":
                most, three, two = at_pace(limit, stars, pace)
                ok = won and moves <= most
                got = 0 if not ok else 3 if moves <= three else 2 if moves <= two else 1
            else:
                ok, got = won, int(r["stars"]) if won else 0
            pay.setdefault((pol, pace), {}).setdefault(level, []).append((coins if ok else 0, got))
    out = ["", "## Economy: pearls earned along the map against the resort's stages", "",
           "Each level played once; a lost level pays nothing. Pieces' coins, stars (25 a star at Classic, 15 at",
           "Relaxed), the level and star trophies. Stage s is bought out when the sum reaches the prices of its",
           "parts; the map reaches stage s at level 12 (s - 1).", "",
           "| player | pace | " + " | ".join("stage %d bought by level" % (i + 1) for i in range(5)) + " | pearls by level 96 |",
           "|" + "---|" * 8]
    for (pol, pace), levels in sorted(pay.items()):
        total, star_sum, given, need, bought = 0, 0, set(), 0, []
        cost = [sum(STAGE_TOTALS[:i + 1]) for i in range(5)]
        for level in range(1, 97):
            runs = levels.get(level)
            if runs:
                total += sum(c for c, _ in runs) / len(runs)
                got = sum(g for _, g in runs) / len(runs)
                star_sum += got
                total += got * STAR_PAY[pace]
            total += LEVEL_TROPHIES.get(level, 0)
            for threshold, reward in STAR_TROPHIES:
                if star_sum >= threshold and threshold not in given:
                    given.add(threshold)
                    total += reward
            while need < 5 and total >= cost[need]:
                bought.append(level)
                need += 1
        cells = [str(bought[i]) if i < len(bought) else "never" for i in range(5)]
        out.append("| %s | %s | %s | %d |" % (pol, "Classic" if pace == 1 else "Relaxed", " | ".join(cells), total))
    return out



def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "limits":
        set_limits(sys.argv[2:])
    elif len(sys.argv) >= 4 and sys.argv[1] == "report":
        report(sys.argv[2], sys.argv[3:])
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
