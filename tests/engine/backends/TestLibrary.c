/* A tiny library loaded through the binding in tests: its counter shows
   whether two private copies hold two independent instances. */
static int counter;

__attribute__((visibility("default"))) int zt_bump(void) { return ++counter; }
__attribute__((visibility("default"))) unsigned zt_version(void) { return 0x02040000u; }
