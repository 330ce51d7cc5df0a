# The compiler and the linker allocate most of their memory as many small
# pieces of a heap that grows to several hundred megabytes for one unity batch
# of the test build. With 4 KiB pages they spend a large share of their time on
# TLB misses and page faults (a fault is dear in a virtual machine), and
# glibc's malloc gives memory back to the system and asks for it again many
# times over. Each compile and link step is therefore started with glibc's
# malloc tunables: the heap on transparent huge pages (where the system allows
# them on request, the default "madvise" setting), allocations up to 32 MiB
# from the heap instead of their own mappings, and freed memory kept for the
# step's next allocations. Measured on a unity batch of the test build: about
# a quarter less CPU time and a thirtieth of the page faults. A glibc without
# a tunable ignores it; the steps' outputs do not change.
option(ORVA_COMPILER_HUGE_PAGES "Start compile and link steps with glibc's malloc tunables for huge pages" ON)

if(ORVA_COMPILER_HUGE_PAGES AND CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
  execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE orva_libc
                  RESULT_VARIABLE orva_libc_result ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_program(ORVA_ENV_PROGRAM env)
  if(orva_libc_result EQUAL 0 AND orva_libc MATCHES "^glibc " AND ORVA_ENV_PROGRAM)
    set(orva_tunables
        glibc.malloc.hugetlb=1
        glibc.malloc.mmap_threshold=33554432
        glibc.malloc.trim_threshold=1073741824
        glibc.malloc.top_pad=67108864)
    list(JOIN orva_tunables ":" orva_tunables)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE "${ORVA_ENV_PROGRAM} GLIBC_TUNABLES=${orva_tunables}")
    set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${ORVA_ENV_PROGRAM} GLIBC_TUNABLES=${orva_tunables}")
  endif()
endif()
