# Whether the X client that made WINDOW holds the X server's screen saver suspended: the server
# keeps a "SaverSuspend" resource for each client that suspends it (the X-Resource extension
# lists a client's resources by type). Prints the count of them, 0 for none.
import sys

from Xlib import display
from Xlib.ext import res

window = int(sys.argv[1], 0)
d = display.Display()
if not d.has_extension('X-Resource'):
    sys.exit('the X server has no X-Resource extension')
for client in d.res_query_clients().clients:
    if client.resource_base == window & ~client.resource_mask:
        kinds = d.res_query_client_resources(client.resource_base).types
        # The server names each type by an atom it makes as it answers.
        print(sum(k.count for k in kinds if d.get_atom_name(k.resource_type) == 'SaverSuspend'))
        sys.exit(0)
sys.exit('no client made window %s' % sys.argv[1])
