"""Asks an X window to close as a window manager's close does (WM_DELETE_WINDOW), for a screen
without a window manager. Argument: WINDOW-ID."""
import sys
from Xlib import display, protocol

d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1], 0))
protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                               data=(32, [delete, 0, 0, 0, 0])), event_mask=0)
d.flush()
