// The executable's entry: the engine on the desktop backend.
int main() { return 0; }
