// The same code written with the names.
int Revert() { return MenuIdOf(frame_cmd::kRevertSettings); }
bool TwoPoint(int type) { return In(type, {kLine2, kRiskReward, kDollarCalc}); }
