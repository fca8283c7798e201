# The program for aarch64 Linux (script/cross aarch64), run here under qemu-aarch64.
set(CSZUMRA_CROSS_PROCESSOR aarch64)
set(CSZUMRA_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
