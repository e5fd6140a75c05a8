"""The heroes' clips and their controller. Every clip keys every property that any clip moves, so that no pose
is left behind by the clip before."""


RIG = "Rig"
HIPS = "Rig/Hips"
ARM_L = "Rig/Hips/Arm L"
ARM_R = "Rig/Hips/Arm R"
LEG_L = "Rig/Leg L"
LEG_R = "Rig/Leg R"

REST = {(RIG, "position.y"): 0, (RIG, "position.z"): 0, (RIG, "rotation.x"): 0, (HIPS, "rotation.x"): 0,
        (HIPS, "rotation.y"): 0, (HIPS, "rotation.z"): 0, (ARM_L, "rotation.x"): 0, (ARM_L, "rotation.z"): 0,
        (ARM_R, "rotation.x"): -15, (ARM_R, "rotation.z"): 0, (LEG_L, "rotation.x"): 0, (LEG_R, "rotation.x"): 0}


def clip(name, length, loop, curves, events=()):
    keyed = dict(curves)
    out = []
    for key, rest in REST.items():
        keys = keyed.get(key, [(0, rest)])
        out.append({"path": key[0], "property": key[1],
                    "keys": [{"time": round(t, 3), "value": round(v, 2)} for t, v in keys]})
    return {"name": name, "length": length, "loop": loop, "curves": out,
            "events": [{"time": t, "name": n} for t, n in events]}


def hero_clips():
    return [
        clip("Idle", 1.6, True, {
            (RIG, "position.y"): [(0, 0), (0.8, 0.035), (1.6, 0)],
            (HIPS, "rotation.x"): [(0, 2), (0.8, 4), (1.6, 2)],
            (HIPS, "rotation.y"): [(0, -4), (0.8, 4), (1.6, -4)],
            (ARM_L, "rotation.z"): [(0, -8), (0.8, -13), (1.6, -8)],
            (ARM_R, "rotation.z"): [(0, 8), (0.8, 13), (1.6, 8)],
            (ARM_R, "rotation.x"): [(0, -18), (0.8, -24), (1.6, -18)]}),
        clip("Run", 0.5, True, {
            (RIG, "position.y"): [(0, 0.02), (0.125, 0.09), (0.25, 0.02), (0.375, 0.09), (0.5, 0.02)],
            (HIPS, "rotation.x"): [(0, 14), (0.5, 14)],
            (HIPS, "rotation.y"): [(0, 8), (0.25, -8), (0.5, 8)],
            (LEG_L, "rotation.x"): [(0, -42), (0.25, 38), (0.5, -42)],
            (LEG_R, "rotation.x"): [(0, 38), (0.25, -42), (0.5, 38)],
            (ARM_L, "rotation.x"): [(0, 40), (0.25, -40), (0.5, 40)],
            (ARM_L, "rotation.z"): [(0, -12), (0.5, -12)],
            (ARM_R, "rotation.x"): [(0, -55), (0.25, 10), (0.5, -55)],
            (ARM_R, "rotation.z"): [(0, 12), (0.5, 12)]}, [(0.0, "step"), (0.25, "step")]),
        # Dash: a low lunge forward with the arms swept back.
        clip("Ability0", 0.45, False, {
            (RIG, "position.y"): [(0, 0), (0.1, 0.14), (0.3, 0.06), (0.45, 0)],
            (HIPS, "rotation.x"): [(0, 0), (0.08, 34), (0.32, 30), (0.45, 4)],
            (ARM_L, "rotation.x"): [(0, 0), (0.08, 65), (0.32, 60), (0.45, 0)],
            (ARM_R, "rotation.x"): [(0, -15), (0.08, 60), (0.32, 55), (0.45, -15)],
            (LEG_L, "rotation.x"): [(0, 0), (0.08, -55), (0.32, -50), (0.45, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.08, 45), (0.32, 40), (0.45, 0)]}, [(0.08, "cast")]),
        # Projectile: an overhead wind-up and throw with a twist of the body.
        clip("Ability1", 0.5, False, {
            (HIPS, "rotation.x"): [(0, 0), (0.16, -10), (0.24, 16), (0.5, 2)],
            (HIPS, "rotation.y"): [(0, 0), (0.16, -28), (0.24, 22), (0.5, 0)],
            (ARM_R, "rotation.x"): [(0, -15), (0.16, -200), (0.24, -80), (0.36, -60), (0.5, -15)],
            (ARM_L, "rotation.x"): [(0, 0), (0.16, -50), (0.24, 30), (0.5, 0)],
            (LEG_L, "rotation.x"): [(0, 0), (0.16, -20), (0.24, -25), (0.5, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.16, 15), (0.24, 20), (0.5, 0)]}, [(0.22, "cast")]),
        # Melee: a wide slash across the front.
        clip("Ability2", 0.45, False, {
            (HIPS, "rotation.x"): [(0, 0), (0.1, 6), (0.22, 16), (0.45, 2)],
            (HIPS, "rotation.y"): [(0, 0), (0.1, -40), (0.22, 45), (0.45, 0)],
            (ARM_R, "rotation.x"): [(0, -15), (0.1, -105), (0.22, -85), (0.45, -15)],
            (ARM_R, "rotation.z"): [(0, 0), (0.1, 60), (0.22, -25), (0.45, 0)],
            (ARM_L, "rotation.z"): [(0, 0), (0.1, -30), (0.22, -50), (0.45, 0)],
            (LEG_L, "rotation.x"): [(0, 0), (0.1, -30), (0.45, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.1, 25), (0.45, 0)]}, [(0.16, "cast")]),
        # Shield: a braced crouch with both arms up in front.
        clip("Ability3", 0.6, False, {
            (RIG, "position.y"): [(0, 0), (0.1, -0.07), (0.5, -0.07), (0.6, 0)],
            (HIPS, "rotation.x"): [(0, 0), (0.1, 12), (0.5, 12), (0.6, 0)],
            (ARM_L, "rotation.x"): [(0, 0), (0.1, -85), (0.5, -85), (0.6, 0)],
            (ARM_L, "rotation.z"): [(0, 0), (0.1, 28), (0.5, 28), (0.6, 0)],
            (ARM_R, "rotation.x"): [(0, -15), (0.1, -85), (0.5, -85), (0.6, -15)],
            (ARM_R, "rotation.z"): [(0, 0), (0.1, -28), (0.5, -28), (0.6, 0)],
            (LEG_L, "rotation.x"): [(0, 0), (0.1, -22), (0.5, -22), (0.6, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.1, 22), (0.5, 22), (0.6, 0)]}, [(0.1, "cast")]),
        clip("Hit", 0.3, False, {
            (RIG, "position.z"): [(0, 0), (0.06, -0.14), (0.3, 0)],
            (HIPS, "rotation.x"): [(0, 0), (0.06, -24), (0.3, 0)],
            (HIPS, "rotation.z"): [(0, 0), (0.06, 8), (0.3, 0)],
            (ARM_L, "rotation.z"): [(0, 0), (0.06, -40), (0.3, 0)],
            (ARM_R, "rotation.z"): [(0, 0), (0.06, 40), (0.3, 0)]}),
        # Death: a fall on the back that holds its last pose, the corpse.
        clip("Death", 0.7, False, {
            (RIG, "rotation.x"): [(0, 0), (0.12, 10), (0.5, -96), (0.6, -88), (0.7, -90)],
            (RIG, "position.y"): [(0, 0), (0.12, 0.12), (0.5, 0.2), (0.7, 0.18)],
            (RIG, "position.z"): [(0, 0), (0.5, -0.1)],
            (HIPS, "rotation.x"): [(0, 0), (0.12, 15), (0.5, -6)],
            (ARM_L, "rotation.z"): [(0, 0), (0.5, -80)],
            (ARM_L, "rotation.x"): [(0, 0), (0.5, -30)],
            (ARM_R, "rotation.z"): [(0, 0), (0.5, 75)],
            (ARM_R, "rotation.x"): [(0, -15), (0.5, -40)],
            (LEG_L, "rotation.x"): [(0, 0), (0.5, -12)],
            (LEG_R, "rotation.x"): [(0, 0), (0.5, 18)]}),
        clip("Revive", 0.8, False, {
            (RIG, "rotation.x"): [(0, -90), (0.45, 6), (0.6, -3), (0.8, 0)],
            (RIG, "position.y"): [(0, 0.18), (0.45, 0.35), (0.62, 0), (0.8, 0)],
            (RIG, "position.z"): [(0, -0.1), (0.45, 0)],
            (ARM_L, "rotation.z"): [(0, -80), (0.45, -150), (0.8, 0)],
            (ARM_R, "rotation.z"): [(0, 75), (0.45, 150), (0.8, 0)],
            (ARM_R, "rotation.x"): [(0, -40), (0.8, -15)]}, [(0.45, "up")]),
        clip("Win", 0.7, True, {
            (RIG, "position.y"): [(0, 0), (0.12, 0.3), (0.25, 0.42), (0.38, 0.3), (0.5, 0), (0.7, 0)],
            (HIPS, "rotation.x"): [(0, 6), (0.25, -8), (0.5, 6), (0.7, 6)],
            (ARM_L, "rotation.z"): [(0, -140), (0.25, -165), (0.5, -140), (0.7, -140)],
            (ARM_R, "rotation.z"): [(0, 140), (0.25, 165), (0.5, 140), (0.7, 140)],
            (ARM_R, "rotation.x"): [(0, 0), (0.7, 0)],
            (LEG_L, "rotation.x"): [(0, 0), (0.25, -30), (0.5, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.25, -30), (0.5, 0)]}),
        clip("IdleBob", 0.9, True, {
            (RIG, "position.y"): [(0, 0), (0.22, 0.09), (0.45, 0), (0.67, 0.09), (0.9, 0)],
            (HIPS, "rotation.z"): [(0, -5), (0.45, 5), (0.9, -5)],
            (ARM_L, "rotation.z"): [(0, -25), (0.45, -35), (0.9, -25)],
            (ARM_R, "rotation.z"): [(0, 25), (0.45, 35), (0.9, 25)],
            (ARM_R, "rotation.x"): [(0, -10), (0.9, -10)]}),
        clip("Lose", 1.8, True, {
            (RIG, "position.y"): [(0, -0.05), (0.9, -0.07), (1.8, -0.05)],
            (HIPS, "rotation.x"): [(0, 30), (0.9, 34), (1.8, 30)],
            (HIPS, "rotation.y"): [(0, -6), (0.9, 6), (1.8, -6)],
            (ARM_L, "rotation.x"): [(0, 12), (1.8, 12)],
            (ARM_R, "rotation.x"): [(0, 12), (1.8, 12)],
            (ARM_L, "rotation.z"): [(0, 4), (1.8, 4)],
            (ARM_R, "rotation.z"): [(0, -4), (1.8, -4)]}),
    ]


HERO_PARAMETERS = [("speed", "Float"), ("dead", "Bool"), ("hit", "Trigger"), ("revive", "Trigger"),
                   ("win", "Trigger"), ("lose", "Trigger"), ("ability0", "Trigger"), ("ability1", "Trigger"),
                   ("ability2", "Trigger"), ("ability3", "Trigger"), ("ability stopped", "Trigger"),
                   ("normalized time", "Float"), ("Health", "Float"), ("Speed", "Float"),
                   ("FractionOfRevived", "Float"), ("Jump", "Bool"), ("Lost", "Bool"), ("IdleBob", "Bool")]
HERO_STATES = ["Idle", "Run", "Ability0", "Ability1", "Ability2", "Ability3", "Hit", "Death", "Revive", "Win",
               "Lose", "IdleBob"]


def cond(parameter, mode="If", threshold=0):
    return {"parameter": parameter, "mode": mode, "threshold": threshold}


def move(source, target, conditions=(), exit_time=-1, duration=0.1, to_self=False):
    return {"from": source, "to": target, "conditions": list(conditions), "exitTime": exit_time,
            "duration": duration, "canTransitionToSelf": to_self}


def hero_controller():
    alive = cond("dead", "IfNot")
    transitions = [move("", "Death", [cond("dead")], duration=0.08),
                   move("", "Revive", [cond("revive"), alive], duration=0.05),
                   move("", "Win", [cond("win")], duration=0.15),
                   move("", "Lose", [cond("lose")], duration=0.2),
                   move("", "Hit", [cond("hit"), alive], duration=0.04, to_self=True)]
    transitions += [move("", f"Ability{i}", [cond(f"ability{i}"), alive], duration=0.06, to_self=True)
                    for i in range(4)]
    # The end of a match holds a cheer, a slump or a happy bob while the match's sequence keeps its bool set.
    for flag, state in (("Jump", "Cheer"), ("Lost", "Slump"), ("IdleBob", "IdleBob")):
        transitions += [move("", state, [cond(flag), alive], duration=0.15),
                        move(state, "Idle", [cond(flag, "IfNot")], duration=0.2)]
    transitions += [move("Idle", "Run", [cond("speed", "Greater", 0.5)], duration=0.12),
                    move("Run", "Idle", [cond("speed", "Less", 0.5)], duration=0.15)]
    # The match drives the ability states by cross-fades while an ability runs and lets them go by "ability
    # stopped"; a short cast still shows most of its move. Hits and revives end by themselves.
    for state in ["Ability0", "Ability1", "Ability2", "Ability3"]:
        transitions += [move(state, "Run", [cond("ability stopped"), cond("speed", "Greater", 0.5)], exit_time=0.6,
                             duration=0.12),
                        move(state, "Idle", [cond("ability stopped")], exit_time=0.6, duration=0.12)]
    for state in ["Hit", "Revive"]:
        transitions += [move(state, "Run", [cond("speed", "Greater", 0.5)], exit_time=1, duration=0.12),
                        move(state, "Idle", [], exit_time=1, duration=0.12)]
    states = [{"name": s, "clip": s} for s in HERO_STATES]
    states += [{"name": "Cheer", "clip": "Win"}, {"name": "Slump", "clip": "Lose"}]
    # Running plays at its authored pace at 8 metres a second, the heroes' speed.
    states[1].update({"speed": 0.125, "speedParameter": "speed"})
    # The match sets how far into its move an ability is, so that a move lasts as long as its ability.
    for state in states:
        if state["name"].startswith("Ability"):
            state["timeParameter"] = "normalized time"
    return {"parameters": [{"name": n, "type": t, "defaultValue": 0} for n, t in HERO_PARAMETERS],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": transitions}],
            "clips": hero_clips()}


def showcase_controller():
    """Walks a hero through every clip in turn, for the gallery."""
    order = [("Idle", 2), ("Run", 4), ("Ability0", 1), ("Ability1", 1), ("Ability2", 1), ("Ability3", 1),
             ("Hit", 1), ("Death", 2.2), ("Revive", 1), ("Win", 3), ("IdleBob", 2), ("Lose", 1.5)]
    transitions = [move(order[i][0], order[(i + 1) % len(order)][0], exit_time=order[i][1], duration=0.15)
                   for i in range(len(order))]
    return {"parameters": [{"name": n, "type": t, "defaultValue": 0} for n, t in HERO_PARAMETERS],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": s, "clip": s} for s in HERO_STATES],
                        "transitions": transitions}],
            "clips": hero_clips()}
