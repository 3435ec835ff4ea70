"""The runner: a little round-headed kid in a cap, six frames of a running cycle drawn from one
pose function, 40 x 60 (the collision box of the action stage, so the picture and the box
agree). It faces right; the game mirrors it to run left.

The cycle: each leg swings through a sine of the phase, the knee bends most while the leg comes
forward, the arms swing against the legs, and the body bobs twice per cycle; six frames at
0.07 s make a brisk 0.42 s stride."""

import math

from parts import OUTLINE
from svg import Svg, circle, dark, ellipse, group, light, path, rect

W, H = 40, 60
SKIN = "#ffd6ad"
OUTFITS = {
    False: {"shirt": "#3f8cff", "cap": "#ff4d4d", "pants": "#2f3f8f", "shoe": "#ffffff"},
    True: {"shirt": "#ff3b3b", "cap": "#ffd31a", "pants": "#8f1f2a", "shoe": "#ffd31a"},
}


def _limb(points, colour, width):
    d = "M" + " L".join("%.2f,%.2f" % p for p in points)
    return [
        path(d, fill="none", stroke=OUTLINE, stroke_width=width + 2.6, stroke_linecap="round",
             stroke_linejoin="round"),
        path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round", stroke_linejoin="round"),
    ]


def _leg(hip, phase, outfit):
    thigh_a = math.radians(50 * math.sin(phase))
    # The knee bends while the leg swings forward (phase moving towards the front).
    bend = math.radians(22 + 95 * max(0.0, math.cos(phase)))
    knee = (hip[0] + 8.6 * math.sin(thigh_a), hip[1] + 8.6 * math.cos(thigh_a))
    shin_a = thigh_a - bend
    foot = (knee[0] + 8.6 * math.sin(shin_a), knee[1] + 8.6 * math.cos(shin_a))
    parts = _limb([hip, knee, foot], outfit["pants"], 5.2)
    toe_a = math.degrees(shin_a) * 0.5
    parts.append(ellipse(foot[0] + 2.2, foot[1] + 0.6, 4.4, 2.7, fill=outfit["shoe"], stroke=OUTLINE,
                         stroke_width=1.3, transform="rotate(%.2f %.2f %.2f)" % (-toe_a, foot[0], foot[1])))
    return parts, foot


def _arm(shoulder, phase, colour):
    a = math.radians(-60 * math.sin(phase))
    elbow = (shoulder[0] + 6.5 * math.sin(a), shoulder[1] + 6.5 * math.cos(a))
    fa = a + math.radians(95)
    hand = (elbow[0] + 6 * math.sin(fa), elbow[1] + 6 * math.cos(fa))
    parts = _limb([shoulder, elbow, hand], colour, 4.2)
    parts.append(circle(hand[0], hand[1], 2.4, fill=SKIN, stroke=OUTLINE, stroke_width=1.2))
    return parts


def runner_frame(frame, red=False):
    outfit = OUTFITS[red]
    phase = 2 * math.pi * frame / 6
    # Lowest when a foot is planted (legs crossing under the body), highest mid-stride.
    bob = 1.6 * math.cos(2 * phase)
    hip = (18.0, 40.0 + bob)
    shoulder = (21.0, 29.5 + bob)
    back_leg, _ = _leg(hip, phase + math.pi, outfit)
    front_leg, _ = _leg(hip, phase, outfit)
    back_arm = _arm(shoulder, phase, dark(outfit["shirt"], 0.2))
    front_arm = _arm(shoulder, phase + math.pi, outfit["shirt"])
    svg = Svg(W, H)
    svg.add(group(back_arm), group([g for g in back_leg]))
    svg.add(group([e.replace(outfit["pants"], dark(outfit["pants"], 0.25)) for e in back_leg]))
    torso = svg.linear([(0, light(outfit["shirt"], 0.3)), (1, dark(outfit["shirt"], 0.1))])
    svg.add(rect(13.5, 26.5 + bob, 13, 15, rx=5, fill=torso, stroke=OUTLINE, stroke_width=1.6,
                 transform="rotate(8 20 34)"))
    svg.add(group(front_leg))
    head_y = 15.5 + bob
    svg.add(circle(22, head_y, 11, fill=SKIN, stroke=OUTLINE, stroke_width=1.6))
    cap = svg.linear([(0, light(outfit["cap"], 0.3)), (1, outfit["cap"])])
    svg.add(path("M11.3,%.2f A10.8,10.8 0 0 1 32.7,%.2f Z" % (head_y - 1.5, head_y - 1.5), fill=cap,
                 stroke=OUTLINE, stroke_width=1.6, stroke_linejoin="round"))
    svg.add(path("M28,%.2f L37.5,%.2f Q38.5,%.2f 36,%.2f L28,%.2f Z" % (
        head_y - 3.2, head_y - 2.4, head_y - 0.6, head_y - 0.3, head_y - 0.8),
        fill=dark(outfit["cap"], 0.15), stroke=OUTLINE, stroke_width=1.4, stroke_linejoin="round"))
    svg.add(ellipse(27.5, head_y + 2, 1.7, 2.5, fill="#2a1a0a"))
    svg.add(circle(28.1, head_y + 1.1, 0.7, fill="#ffffff"))
    svg.add(ellipse(25, head_y + 6.2, 2.2, 1.3, fill="#ff8a8a", opacity=0.7))
    svg.add(path("M29,%.2f Q31,%.2f 32.5,%.2f" % (head_y + 6, head_y + 7.5, head_y + 5.5), fill="none",
                 stroke=OUTLINE, stroke_width=1.2, stroke_linecap="round"))
    svg.add(circle(14.5, head_y - 6.5, 1.4, fill="#ffffff", opacity=0.6))
    svg.add(group(front_arm))
    return svg.text()
