# GoogleTest and GoogleMock for the unit tests.
find_package(GTest REQUIRED)
