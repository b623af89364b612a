"""Hears what a screen reader hears from vote or moodscreen (the argument) while keys are typed.

On Qt 6.8 and later the programs send announcements (object:announcement), whose text is what is
checked. Qt 6.4 has none: there Orca speaks an object of the notification role when it starts
showing (object:state-changed:showing), and that event, its source's role and name are checked.
Which one is asked of by the toolkit version the program reports."""
import subprocess, sys, time
import pyatspi
from gi.repository import GLib

failures = []
def check(what, got, expected):
    print(f"{what}: {got!r}")
    if got != expected:
        failures.append(f"{what}: {got!r}, expected {expected!r}")

def run_until(done, seconds=8):
    """Runs the event loop until done() holds or the time is up; returns done()."""
    deadline = time.monotonic() + seconds
    def tick():
        if done() or time.monotonic() > deadline:
            pyatspi.Registry.stop()
            return False
        return True
    GLib.timeout_add(50, tick)
    pyatspi.Registry.start()
    return done()

def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    def look():
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name == name and a.childCount >= 1:
                found.append(a)
                return True
        return False
    if not run_until(look, 10):
        sys.exit(f"FAIL: {name} is not on the accessibility bus")
    return found[0]

heard = []
def on_showing(event):
    if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
        heard.append(event.source.name)
def on_announcement(event):
    heard.append(event.any_data)

def hear_after(keys, expected, command=None):
    """Types keys (or runs command instead) and checks that expected is heard."""
    heard.clear()
    subprocess.run(command or ["xdotool", "key", *keys], check=True)
    run_until(lambda: expected in heard)
    check(f"after {' '.join(command or keys)}",
          heard[-1:] if expected not in heard else [expected], [expected])

def hear_only_after(keys, expected):
    """What the keys make said, and nothing before it since heard was cleared: a window shown
    again says no earlier notification again."""
    subprocess.run(["xdotool", "key", *keys], check=True)
    run_until(lambda: expected in heard)
    check(f"heard until after {' '.join(keys)}", list(heard), [expected])

def active_window(app, name, which=lambda w: True):
    """Waits until the program's window called name (the one which tells, of two so called) is
    the active one: keys go there."""
    def active():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == name and w.getState().contains(pyatspi.STATE_ACTIVE) \
                    and which(w):
                return True
        return False
    if not run_until(active, 10):
        failures.append(f"the window {name!r} did not become active")

def walk(node, found):
    found.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, found)
    return found

program = sys.argv[1]
app = find_app(program.split("-")[0])
qt = tuple(int(n) for n in app.get_toolkit_version().split(".")[:2])
print(f"toolkit: {app.get_toolkit_name()} {app.get_toolkit_version()}")
if qt >= (6, 8):
    pyatspi.Registry.registerEventListener(on_announcement, "object:announcement")
else:
    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
if program == "vote":
    opened = False
    for keys, said in [
        (["ctrl+z"], "Нечего отменять"),
        (["5"], "Ответа 5 нет"),
        (["2"], "Да: 1"),
        (["2"], "Да: 2"),
        (["1"], "Нет: 1"),
        (["ctrl+z"], "Голос отменён. Нет: 0"),
        (["F11"], "Полный экран"),
        (["b"], "Показ затемнён"),
        (["2"], "Да: 3"),
        (["period"], "Показ открыт"),
        (["Escape"], "Обычный вид"),
        (["ctrl+comma"], "window: Настройки"),
        (["ctrl+equal"], "Ответов: 3"),
        (["ctrl+minus"], "Ответов: 2"),
        (["ctrl+shift+Delete"], "Голоса обнулены"),
        # Closed and opened again, the settings window does not say its last notification again.
        (["Escape"], "window: Голосование по вопросу:"),
        (["ctrl+comma"], "window: Настройки"),
        (["ctrl+equal"], "Ответов: 3"),
        (["ctrl+minus"], "Ответов: 2"),
    ]:
        if said.startswith("window: "):
            # Shows a window: what follows is typed once it has the keyboard.
            heard.clear()
            subprocess.run(["xdotool", "key", *keys], check=True)
            active_window(app, said[len("window: "):])
            opened = True
        elif opened:
            hear_only_after(keys, said)
            opened = False
        else:
            hear_after(keys, said)
    panels = [n for n in walk(app, []) if n.name == "Ответы"]
    check("answer panel", [(n.getRoleName(), [n.getChildAtIndex(i).name for i in
                                               range(n.childCount)]) for n in panels],
          [("panel", ["Нет, голосов: 0", "Да, голосов: 0"])])
elif program == "vote-hall":
    # On two screens: the presentation on the second one, which is pulled out and plugged again.
    lib = f"source {sys.argv[2]}"
    for keys, said, command in [
        (["F11"], "Показ на экране DUMMY1", None),
        (["b"], "Показ затемнён", None),
        (["period"], "Показ открыт", None),
        ([], "Экран показа отключён", ["bash", "-c", f"{lib}; e2e_unplug_second"]),
        (["2"], "Да: 1", None),
        ([], "Показ на экране DUMMY1", ["bash", "-c", f"{lib}; e2e_plug_second"]),
        (["Escape"], "Обычный вид", None),
    ]:
        hear_after(keys, said, command)
else:
    heard.clear()
    for keys in (["ctrl+a"], ["type", "12"], ["Tab", "ctrl+a"], ["type", "5"], ["Tab", "ctrl+a"],
                 ["type", "3"]):
        if keys[0] == "type":
            subprocess.run(["xdotool", *keys], check=True)
        else:
            subprocess.run(["xdotool", "key", *keys], check=True)
    result = "Понравилось: 12, 60%. Безразлично: 5, 25%. Не понравилось: 3, 15%."
    hear_after(["Return"], result)
    scene = [app.getChildAtIndex(i) for i in range(app.childCount)]
    scene = [w for w in scene if w.getState().contains(pyatspi.STATE_SHOWING) and
             any(c.name == "X" for c in walk(w, []))]
    names = [n.name for n in walk(scene[0], [])[1:]
             if n.getRole() != pyatspi.ROLE_NOTIFICATION] if scene else []
    check("bars", [n for n in names if n.split(":")[0] in
                   ("Понравилось", "Безразлично", "Не понравилось")],
          ["Понравилось: 12, 60%", "Безразлично: 5, 25%", "Не понравилось: 3, 15%"])
    check("markers in the tree", [n for n in names if n.startswith("Голос:")], [])
    # Back to the entry screen, 2 in each of the three boxes (Tab goes round them, from the one
    # with the focus), and the scene again: it says the new result only, not the one before.
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    active_window(app, "Moodscreen", lambda w: not any(c.name == "X" for c in walk(w, [])))
    for box in range(3):
        subprocess.run(["xdotool", "key", *(["Tab"] if box else []), "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "2"], check=True)
    heard.clear()
    hear_only_after(["Return"],
                    "Понравилось: 2, 33.4%. Безразлично: 2, 33.3%. Не понравилось: 2, 33.3%.")

if failures:
    print("FAIL:", *failures, sep="\n  ")
    sys.exit(1)
print("PASS")
