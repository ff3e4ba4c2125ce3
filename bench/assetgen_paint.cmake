target_sources(bench_assetgen_paint PRIVATE ${CMAKE_SOURCE_DIR}/tests/tools/assetgen/PaintFixtures.cpp)
target_link_libraries(bench_assetgen_paint PRIVATE assetgen_paint)
