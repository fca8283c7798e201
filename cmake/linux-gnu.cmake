# What the toolchains for other processors share: Debian's cross compiler for
# CSZUMRA_CROSS_PROCESSOR Linux (g++-<processor>-linux-gnu), its libraries under
# /usr/<processor>-linux-gnu, and qemu-user (CSZUMRA_CROSS_QEMU) to run the result here:
#   <qemu> -L /usr/<processor>-linux-gnu build-<processor>/cszumra
set(triple ${CSZUMRA_CROSS_PROCESSOR}-linux-gnu)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CSZUMRA_CROSS_PROCESSOR})
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Linked statically: qemu-i386 7.2 hangs in a dynamically linked program as its first thread
# starts, and a static program needs nothing of the target's libraries at run time.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CSZUMRA_CROSS_QEMU} -L /usr/${triple})
