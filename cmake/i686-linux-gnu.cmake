# The program for 32-bit x86 Linux (script/cross i686), run here under qemu-i386.
set(CSZUMRA_CROSS_PROCESSOR i686)
set(CSZUMRA_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
