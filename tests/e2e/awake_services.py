# Stand-ins for the desktop's screen-saver services on a private session bus, each recording every
# call in LOG, one line each, flushed at once:
#   portal Inhibit <sender> <flags> <handle>      portal Close <sender> <handle>
#   saver Inhibit <sender> <cookie>               saver UnInhibit <sender> <cookie>
#   gone <sender>                                  (a caller's connection closed)
# SERVICES names the ones to own: "portal", "saver", "silent" (both names owned, no answer ever).
# Usage: awake_services.py LOG SERVICES  (the bus from DBUS_SESSION_BUS_ADDRESS); prints "ready".
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

log_path, services = sys.argv[1], sys.argv[2].split(',')
DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
log = open(log_path, 'a', buffering=1)
callers = set()


def record(*words):
    log.write(' '.join(str(w) for w in words) + '\n')


def seen(sender):
    if sender not in callers:
        callers.add(sender)
        bus.watch_name_owner(sender, lambda owner, s=sender: owner or record('gone', s))


class Request(dbus.service.Object):
    def __init__(self, path):
        super().__init__(bus, path)
        self.path = path

    @dbus.service.method('org.freedesktop.portal.Request', sender_keyword='sender')
    def Close(self, sender=None):
        record('portal Close', sender, self.path)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    count = 0

    @dbus.service.method('org.freedesktop.portal.Inhibit', in_signature='sua{sv}',
                         out_signature='o', sender_keyword='sender')
    def Inhibit(self, window, flags, options, sender=None):
        seen(sender)
        Portal.count += 1
        path = '/org/freedesktop/portal/desktop/request/stand_in/%d' % Portal.count
        Request(path)
        record('portal Inhibit', sender, int(flags), path)
        return dbus.ObjectPath(path)


class Saver(dbus.service.Object):
    cookie = 40

    @dbus.service.method('org.freedesktop.ScreenSaver', in_signature='ss', out_signature='u',
                         sender_keyword='sender')
    def Inhibit(self, application, reason, sender=None):
        seen(sender)
        Saver.cookie += 1
        record('saver Inhibit', sender, Saver.cookie)
        return dbus.UInt32(Saver.cookie)

    @dbus.service.method('org.freedesktop.ScreenSaver', in_signature='u', sender_keyword='sender')
    def UnInhibit(self, cookie, sender=None):
        record('saver UnInhibit', sender, int(cookie))


class SilentPortal(dbus.service.Object):
    @dbus.service.method('org.freedesktop.portal.Inhibit', in_signature='sua{sv}',
                         async_callbacks=('ok', 'error'), sender_keyword='sender')
    def Inhibit(self, window, flags, options, ok, error, sender=None):
        record('silent portal Inhibit', sender)


class SilentSaver(dbus.service.Object):
    @dbus.service.method('org.freedesktop.ScreenSaver', in_signature='ss',
                         async_callbacks=('ok', 'error'), sender_keyword='sender')
    def Inhibit(self, application, reason, ok, error, sender=None):
        record('silent saver Inhibit', sender)


names = []
if 'portal' in services:
    names.append(dbus.service.BusName('org.freedesktop.portal.Desktop', bus))
    Portal(bus, '/org/freedesktop/portal/desktop')
if 'saver' in services:
    names.append(dbus.service.BusName('org.freedesktop.ScreenSaver', bus))
    Saver(bus, '/org/freedesktop/ScreenSaver')
if 'silent' in services:
    names.append(dbus.service.BusName('org.freedesktop.portal.Desktop', bus))
    names.append(dbus.service.BusName('org.freedesktop.ScreenSaver', bus))
    SilentPortal(bus, '/org/freedesktop/portal/desktop')
    SilentSaver(bus, '/org/freedesktop/ScreenSaver')
print('ready', flush=True)
GLib.MainLoop().run()
