"""Asks the program that owns an X window whether it answers, with the window manager's ping
(_NET_WM_PING, which Qt answers from its event loop): an answer means the program has handled
every event that reached it before the ping, a resize among them. Exits 0 on an answer, 1 after
the time-out. Arguments: WINDOW-ID [SECONDS]."""
import select, sys, time
from Xlib import X, display, protocol

window_id = int(sys.argv[1], 0)
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
d = display.Display()
root = d.screen().root
ping, protocols = d.intern_atom("_NET_WM_PING"), d.intern_atom("WM_PROTOCOLS")
window = d.create_resource_object("window", window_id)
if ping not in (window.get_wm_protocols() or []):
    sys.exit(f"window {window_id:#x} does not take the window manager's ping")
# The answer goes to the root window, for the window manager and for clients that watch its
# structure (Qt sends it so).
root.change_attributes(event_mask=X.StructureNotifyMask)
stamp = int(time.monotonic() * 1000) & 0xFFFFFFFF or 1
window.send_event(
    protocol.event.ClientMessage(window=window, client_type=protocols,
                                 data=(32, [ping, stamp, window_id, 0, 0])),
    event_mask=0)
d.flush()
deadline = time.monotonic() + seconds
while time.monotonic() < deadline:
    while d.pending_events():
        e = d.next_event()
        if (e.type == X.ClientMessage and e.client_type == protocols
                and e.data[1][0] == ping and e.data[1][1] == stamp):
            sys.exit(0)
    select.select([d], [], [], max(0.0, deadline - time.monotonic()))
sys.exit(f"window {window_id:#x}: no answer to a ping within {seconds:g} s")
