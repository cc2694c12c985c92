# Throughput of the real-bridge path over emulated bridges (tests/usb_emu),
# under umockdev's preload library.
if(TARGET usb_emu)
  add_executable(bridge_bench bridge_bench.cpp)
  target_link_libraries(bridge_bench PRIVATE usb_emu velmo::d2xx_control benchmark::benchmark velmo_warnings)
  add_test(NAME bench.bridges_echo COMMAND bridge_bench --benchmark_min_time=0.01)
  set_tests_properties(bench.bridges_echo PROPERTIES ENVIRONMENT "LD_PRELOAD=libumockdev-preload.so.0"
                                                     FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" TIMEOUT 120)
endif()

# Heap allocations per access on the real-bridge path (run by hand under the
# preload library; prints its baseline).
if(TARGET usb_emu AND TARGET usb_emu_controller)
  add_executable(usb_alloc_bench usb_alloc_bench.cpp accesses.h alloc_counter.cpp probes.h
                                 ${PROJECT_SOURCE_DIR}/tests/usb_emu/controller_process.cpp)
  target_include_directories(usb_alloc_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/usb_emu)
  target_link_libraries(usb_alloc_bench PRIVATE usb_emu velmo::velmodll velmo::d2xx_control velmo_warnings)
  target_compile_definitions(usb_alloc_bench PRIVATE USB_EMU_CONTROLLER="$<TARGET_FILE:usb_emu_controller>")
  set_target_properties(usb_alloc_bench PROPERTIES ENABLE_EXPORTS ON)
  add_dependencies(usb_alloc_bench usb_emu_controller)
endif()
