// The program's entry point. The game itself is not built yet: the program
// says what it is and what exists so far, then ends.
#include <cstdio>

int main()
{
    std::puts("dorvenka: the kit's foundation (holders, counters, random numbers, the cosine table and the "
              "in-memory serialization) is built; the window and the game are not yet.");
    return 0;
}
