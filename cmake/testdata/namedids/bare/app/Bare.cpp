// A menu built from bare command numbers and a tool list of digits.
int Revert() { return MenuIdOf(32858); }
bool TwoPoint(int type) { return In(type, {1, 17, 18}); }
