"""Reads the tally console and its settings window through AT-SPI, as a screen reader does."""
import subprocess, sys, time
import pyatspi
from gi.repository import Gio, GLib

failures = []
def check(what, got, expected):
    print(f"{what}: {got!r}")
    if got != expected:
        failures.append(f"{what}: {got!r}, expected {expected!r}")

desktop = pyatspi.Registry.getDesktop(0)
app = None
for _ in range(50):
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == "vote"), None)
    if app is not None and app.childCount >= 2:
        break
    time.sleep(0.2)
if app is None:
    sys.exit("FAIL: vote is not on the accessibility bus")

windows = sorted((app.getChildAtIndex(i).getRoleName(), app.getChildAtIndex(i).name)
                 for i in range(app.childCount))
check("windows", windows, [("dialog", "Настройки"), ("frame", "Голосование по вопросу:")])

def find_table(node):
    if node.getRole() == pyatspi.ROLE_TABLE:
        return node
    for i in range(node.childCount):
        found = find_table(node.getChildAtIndex(i))
        if found is not None:
            return found
    return None
table = find_table(app)
if table is None:
    sys.exit("FAIL: no table")
check("table", table.name, "Кнопки")
t = table.queryTable()
check("size", (t.nRows, t.nColumns), (2, 2))
check("headers", [t.getColumnHeader(c).name for c in range(t.nColumns)],
      ["Надпись на кнопке", "Цвет графика"])
check("cells", [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)],
      [["Нет", "красный, 255"], ["Да", "оранжевый, 33023"]])

# The grid has the focus in the settings window; Down makes "Да" the current cell.
heard = []
expected = [("table cell", "Да")]
def on_focus(event):
    if event.detail1 == 1:
        heard.append((event.source.getRoleName(), event.source.name))
        if heard[-1:] == expected:
            GLib.idle_add(finish)
# A round trip to the program: what it sent before its answer arrives before the answer, and is
# heard before the loop stops, so that a later focus elsewhere still fails the check.
def finish():
    app.name
    GLib.idle_add(lambda: pyatspi.Registry.stop() and False)
    return False
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

# A program sends an event only once the registry has told it that someone listens: wait until
# the registry lists the listener, then ask the program something, which it answers after the
# registry's word reached it.
def registry_lists_listener():
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, -1, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    events = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                           "org.a11y.atspi.Registry", "GetRegisteredEvents", None, None, 0, -1,
                           None).unpack()[0]
    return any(e[1].lower().replace("-", "").startswith("object:statechanged:focused")
               for e in events)
for _ in range(50):
    if registry_lists_listener():
        break
    time.sleep(0.2)
else:
    sys.exit("FAIL: the registry does not list the focus listener")
app.name  # a round trip to the program

def press():
    subprocess.run(["xdotool", "key", "Down"], check=True)
    return False
def give_up():
    pyatspi.Registry.stop()
    return False
GLib.idle_add(press)
GLib.timeout_add_seconds(10, give_up)  # a hang counts as a failure after 10 s
pyatspi.Registry.start()
check("focus after Down", heard[-1:], expected)

if failures:
    print("FAIL:", *failures, sep="\n  ")
    sys.exit(1)
print("PASS")
