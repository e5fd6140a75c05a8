"""The abilities each hero holds, by slot, and each hero's ability animation table, read from the hero's authored
abilities so the clips last as long as the abilities they show."""
import os

from look.shapes import CONTENT
from look.hero_animation import hero_clips


HERO_ABILITIES = {
    "tarvick": ["longstep", "drawn_needle", "crosscut", "answering_guard"],
    "yssolin": ["to_the_light", "lantern_toss", "moth_pull", "shutter"],
    "oolmara": ["mooring_line", "gaff", "oar_sweep", "drop_anchor"],
    "sivrel": ["flicker", "nettle_dart", "quiet_knife", "duskcoat"],
    "pemmet": ["tar_hop", "burr_pot", "spade_shove", "gnat_box"],
    "krundle": ["grudge_run", "millstone", "bedrock_slam", "slate_skin"],
    "fennowy": ["tumble", "bank_shot", "homing_club", "plate_spin"],
    "maudrin": ["fizz_draught", "lobbed_flask", "leech_ladle", "clean_vapour"],
}


def fnv1a(text):
    """The animator's state-name hash: 32-bit FNV-1a."""
    value = 2166136261
    for byte in text.encode():
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


def ability_states(assets, ability):
    """The active states of an ability's graph, from its entry state on."""
    by_guid = {a["guid"]: a for a in assets}
    found, open_states = [], [ability.get("behavior")]
    while open_states:
        guid = open_states.pop(0)
        state = by_guid.get(guid)
        if state is None or state.get("class") != "AbilityActiveState" or guid in found:
            continue
        found.append(guid)
        open_states += [step.get("state") for step in state.get("next", [])]
    return found


def time_guards():
    """The seconds of every time transition the heroes share, by GUID."""
    import yaml
    with open(os.path.join(CONTENT, "heroes", "shared.yaml")) as source:
        assets = yaml.safe_load(source)["assets"]
    return {a["guid"]: float(a["seconds"]) for a in assets if a.get("class") == "TimeTransition"}


def state_seconds(state, guards):
    """How long an active state lasts when only time ends it: its earliest timed way out; none when something else
    (a release, a spent pool, a target gone) can end it too."""
    ways = [step.get("transition") for step in state.get("next", [])]
    if not ways or any(way not in guards for way in ways):
        return None
    return min(guards[way] for way in ways)


# An ability a little longer than its clip plays the clip stretched over it; a much longer one plays the clip at its
# own pace and then lets the hero stand, run or be hit until it ends, rather than holding the clip's last pose.
STRETCH_AT_MOST = 2.0


def ability_animations(hero):
    """The hero's ability animation table: each active state of the ability in slot i plays Ability<i>, fading in
    over the any-state transition's time, the later states of an ability going on where the earlier ones left off;
    each Ability<i> state maps back to the slot's entry state. Read from the hero's authored abilities."""
    import yaml
    with open(os.path.join(CONTENT, "heroes", f"{hero}.yaml")) as source:
        assets = yaml.safe_load(source)["assets"]
    guards = time_guards()
    by_guid = {a["guid"]: a for a in assets}
    body = next(a for a in assets if a.get("class") == "CharacterData")
    clips = {c["name"]: c for c in hero_clips()}
    keys, values, hash_keys, hash_values = [], [], [], []
    for slot, guid in enumerate(body.get("initialAbilities", [])[:4]):
        name = f"Ability{slot}"
        length = clips[name]["length"]
        states = ability_states(assets, by_guid.get(guid, {}))
        seconds = [state_seconds(by_guid[state], guards) for state in states]
        total = sum(seconds) if all(t is not None for t in seconds) else None
        stretched = total is not None and total <= length * STRETCH_AT_MOST
        duration = max(length, total) if stretched else length
        offset = 0.0
        for state, lasts in zip(states, seconds):
            exit_info = {"exitTimeInSeconds": 0, "transitionDuration": 0, "targetState": 0}
            if not stretched:
                exit_info = {"exitTimeInSeconds": round(length, 3), "transitionDuration": 0.15,
                             "targetState": fnv1a("Idle")}
            keys.append(state)
            values.append({"offsetInSeconds": round(offset, 3), "hasExitTime": not stretched,
                           "exitTimeInfo": exit_info, "animationDurationInSeconds": round(duration, 3),
                           "transitionDurationInSeconds": 0.06, "stateHash": fnv1a(name),
                           "triggerName": f"ability{slot}"})
            offset += lasts or 0.0
        if states:
            hash_keys.append(fnv1a(name))
            hash_values.append(states[0])
    return {"bakedData": {"stateDictionary": {"serializedKeys": keys, "serializedValues": values},
                          "stateHashDictionary": {"serializedKeys": hash_keys, "serializedValues": hash_values}}}
