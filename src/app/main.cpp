#include <iostream>

int main() {
    std::cout << "numberpond: the game is not assembled yet\n";
    return 0;
}
