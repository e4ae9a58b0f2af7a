# Google Benchmark for the programs in bench/.
find_package(benchmark REQUIRED)
