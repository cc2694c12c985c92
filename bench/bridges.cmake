# Throughput of the real-bridge path over emulated bridges (tests/usb_emu),
# under umockdev's preload library.
if(TARGET usb_emu)
  add_executable(bridge_bench bridge_bench.cpp)
  target_link_libraries(bridge_bench PRIVATE usb_emu velmo::d2xx_control benchmark::benchmark velmo_warnings)
  add_test(NAME bench.bridges_echo COMMAND bridge_bench --benchmark_min_time=0.01)
  set_tests_properties(bench.bridges_echo PROPERTIES ENVIRONMENT "LD_PRELOAD=libumockdev-preload.so.0"
                                                     FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" TIMEOUT 120)
endif()
