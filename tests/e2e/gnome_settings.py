# A stand-in for the desktop portal's Settings on a private session bus, answering what GNOME's
# settings daemon would: the title-bar buttons on the right (minimise, maximise, close), the
# title-bar font bold, the light colour scheme. Qt's title-bar plugin for GNOME asks for them
# (ReadAll) when a window gets its frame. Each call is recorded in LOG ("ReadAll <namespaces>").
# Usage: gnome_settings.py LOG  (the bus from DBUS_SESSION_BUS_ADDRESS); prints "ready".
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

log = open(sys.argv[1], 'a', buffering=1)
DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()

SETTINGS = {
    'org.gnome.desktop.wm.preferences': {
        'button-layout': dbus.String('appmenu:minimize,maximize,close'),
        'titlebar-font': dbus.String('Cantarell Bold 11'),
    },
    'org.freedesktop.appearance': {'color-scheme': dbus.UInt32(0)},
}


class Settings(dbus.service.Object):
    @dbus.service.method('org.freedesktop.portal.Settings', in_signature='as',
                         out_signature='a{sa{sv}}')
    def ReadAll(self, namespaces):
        log.write('ReadAll %s\n' % ','.join(str(n) for n in namespaces))
        wanted = [str(n) for n in namespaces]
        return dbus.Dictionary(
            {group: dbus.Dictionary(values, signature='sv')
             for group, values in SETTINGS.items() if not wanted or group in wanted},
            signature='sa{sv}')

    @dbus.service.method('org.freedesktop.portal.Settings', in_signature='ss',
                         out_signature='v')
    def Read(self, group, key):
        log.write('Read %s %s\n' % (group, key))
        if group in SETTINGS and key in SETTINGS[group]:
            return SETTINGS[group][key]
        raise dbus.exceptions.DBusException('no such setting',
                                            name='org.freedesktop.portal.Error.NotFound')


name = dbus.service.BusName('org.freedesktop.portal.Desktop', bus)
Settings(bus, '/org/freedesktop/portal/desktop')
print('ready', flush=True)
GLib.MainLoop().run()
