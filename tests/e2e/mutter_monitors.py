# Switches mutter's monitors (see e2e_start_mutter) as cables would: "1" keeps the first one on
# and switches the others off, "all" switches every one on again, side by side, the first the
# primary. Through mutter's own display configuration (org.gnome.Mutter.DisplayConfig,
# ApplyMonitorsConfig, for this session only), on the bus from DBUS_SESSION_BUS_ADDRESS; a
# monitor switched off loses its wl_output, as one unplugged does. Ends once mutter has applied it.
import sys

import dbus

bus = dbus.SessionBus()
config = dbus.Interface(bus.get_object('org.gnome.Mutter.DisplayConfig',
                                       '/org/gnome/Mutter/DisplayConfig'),
                        'org.gnome.Mutter.DisplayConfig')


def state():
    serial, monitors, logical, _ = config.GetCurrentState()
    found = []
    for (connector, _, _, _), modes, _ in monitors:
        mode = [m for m in modes if m[6].get('is-current')] or \
            [m for m in modes if m[6].get('is-preferred')]
        found.append((connector, mode[0][0], int(mode[0][1])))
    return serial, found, sum(len(m[5]) for m in logical)


serial, monitors, _ = state()
wanted = monitors[:1] if sys.argv[1] == '1' else monitors
logical, x = [], 0
for i, (connector, mode, width) in enumerate(wanted):
    logical.append((dbus.Int32(x), dbus.Int32(0), dbus.Double(1.0), dbus.UInt32(0),
                    dbus.Boolean(i == 0), [(connector, mode, dbus.Dictionary({}, signature='sv'))]))
    x += width
config.ApplyMonitorsConfig(serial, dbus.UInt32(1), logical, dbus.Dictionary({}, signature='sv'))
if state()[2] != len(wanted):
    sys.exit('mutter did not apply the configuration')
