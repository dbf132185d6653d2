#include <cstdio>

int main() {
    std::printf("quibbo %s\n", QUIBBO_VERSION);
    return 0;
}
