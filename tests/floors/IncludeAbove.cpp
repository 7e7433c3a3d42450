// Compiled with the include folders of one floor, as that floor's own sources
// are: a header of the floor, FLOOR_OWN_HEADER, resolves, and the header of a
// floor above or beside it, named by FLOOR_HEADER_ABOVE, must not.
#include FLOOR_OWN_HEADER

#include FLOOR_HEADER_ABOVE
