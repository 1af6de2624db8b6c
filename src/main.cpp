// Entry point of starpunch. Start-up is replaced by the game's own once the framework lands.
#include <cstdio>

int main(int argc, char** argv) {
  std::printf("Starpunch Alley\n");
  return 0;
}
