"""Reads the tally console and its settings window through AT-SPI, as a screen reader does."""
import subprocess, sys, time
import pyatspi
from gi.repository import GLib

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
def on_focus(event):
    if event.detail1 == 1:
        heard.append((event.source.getRoleName(), event.source.name))
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
def press():
    subprocess.run(["xdotool", "key", "Down"], check=True)
    GLib.timeout_add(1500, lambda: pyatspi.Registry.stop() and False)
    return False
GLib.timeout_add(300, press)
pyatspi.Registry.start()
check("focus after Down", heard[-1:] , [("table cell", "Да")])

if failures:
    print("FAIL:", *failures, sep="\n  ")
    sys.exit(1)
print("PASS")
