"""Takes the CLIPBOARD selection and never answers a request for it, as a program that hangs with
something copied does. Prints "owner" once it holds the selection, then waits until killed."""
import sys
from Xlib import X, display

d = display.Display()
window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard = d.intern_atom("CLIPBOARD")
window.set_selection_owner(clipboard, X.CurrentTime)
d.sync()
if d.get_selection_owner(clipboard) != window:
    sys.exit("could not take the clipboard")
print("owner", flush=True)
while True:
    d.next_event()  # requests come and are left unanswered
