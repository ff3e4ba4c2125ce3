# The web view on the real web engine, and the pixel conversions of pages and cameras.
target_link_libraries(bench_platform_web PRIVATE engine_platform)
showcase_link_components(bench_platform_web engine_platform engine_render engine_ui)
