/*
 * Supplies the whole hedge position editor as one HTML string, with its style and script inside.
 * Once loaded, the page asks the host for a document, fills the form and the guide from it and
 * keeps the parsed object in the script's global data, which most functions consult for the
 * commodity and side. Form edits are mirrored into the guide as they are made, and guide pages are
 * copied into the form by their Next buttons. Save checks the form, converts the units and posts
 * the object back. Until a document has arrived, functions that write to data have nothing to work
 * on.
 */
#include "tradingui/HedgeSetupPage.h"

namespace orva::tradingui {

// The page in two columns: the "Quick Position Entry" form on the left and
// the "Easy Position Setup Guide" on the right, whose pages ask for the same
// values one at a time and copy them into the form. The program sends the
// position as a JSON document (receiveDocument) and the months of a newly
// chosen commodity (receiveCommodity); Save hands the edited document back.
// Breakevens are shown per acre (per hundredweight for meats) and converted
// back to the unit the program keeps on Save; canola also shows tonnes.
const char* HedgeSetupPageHtml() {
    // The literal lives as long as the program, so the caller must not free it. Nothing is
    // substituted on the C++ side: every value arrives later through the script. The text may not
    // contain a closing parenthesis followed by PAGE and a double quote, which would end the
    // literal early. The host depends on some names inside it: it calls receiveDocument and
    // receiveCommodity, and receives OnLoadDocument, OnChangeCommodity and OnSave. The body's
    // data-loaded attribute is set as the last step of receiveDocument, so it marks a form that is
    // completely filled.
    return R"PAGE(<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta http-equiv="X-UA-Compatible" content="IE=9"><title>PhysComSetupHtmlDlg</title>
<style>
html, body { overflow: hidden; }
body { background: #F0F0F0; font: 10pt "MS Shell Dlg 2", Arial, sans-serif; margin: 4px;
       user-select: none; -webkit-user-select: none; }
#columns { display: flex; align-items: stretch; }
fieldset { border: 1px solid #bbb; position: relative; box-sizing: border-box; margin: 0 2px; padding: 2px 6px 40px 6px; }
#left { width: 42%; }
#right { width: 58%; }
legend { font-weight: bold; }
label.field { display: inline-block; width: 175pt; }
.grey { color: #aaa; }
select { min-width: 108pt; }
input[type=text] { width: 7em; }
.row { margin: 2px 0; }
.opposite { margin-left: 178pt; font-size: 9pt; }
.hidden { display: none; }
#warning { color: #a00000; margin: 2px 0; font-size: 9pt; }
.bl { position: absolute; left: 20px; bottom: 8px; }
.br { position: absolute; right: 20px; bottom: 8px; }
#progress_bar { text-align: right; font-size: 8pt; min-height: 1em; }
.page h3 { margin: 2px 0 4px 0; font-size: 10pt; }
.page p { margin: 2px 0 6px 0; font-size: 9pt; }
label.calc { display: inline-block; width: 275pt; text-align: right; }
#calculate_button { width: 145px; }
</style>
<script>
var data = null;
var lastBreakevenAcreCheck;
var kTonneBushels = 44.092;
var commodityChange = null;  // who asked for the months now awaited: the form or the guide
function el(id) { return document.getElementById(id); }
function post(call, doc) {
  var message = { call: call };
  if (doc !== undefined) message.doc = JSON.stringify(doc);
  var handler = (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.orva) || window.orva;
  handler.postMessage(JSON.stringify(message));
}
function commodityName() { return (data && data.Commodity) || ""; }
function isAGrain(n) { return /Wheat|Soybean|Corn|Canola|Rice|Oats/.test(n); }
function isAMeat(n) { return /Hogs|Cattle/.test(n); }
function isCotton(n) { return n.indexOf("Cotton") >= 0; }
function isCanola(n) { return n.indexOf("Canola") >= 0; }
function num(text) { var v = parseFloat(text); return isNaN(v) ? 0 : v; }
function fixed(v, d) { return (isFinite(v) ? v : 0).toFixed(d); }
function show(id, on) { el(id).classList.toggle("hidden", !on); }
function fill(select, items, chosen, first) {
  while (select.options.length > (first ? 1 : 0)) select.remove(select.options.length - 1);
  var found = false;
  for (var i = 0; i < items.length; ++i) {
    var o = document.createElement("option");
    o.text = items[i]; o.value = items[i];
    select.add(o);
    if (items[i] === chosen) { select.selectedIndex = select.options.length - 1; found = true; }
  }
  return found;
}
function selectedValue(select) { return select.selectedIndex >= 0 ? select.options[select.selectedIndex].value : ""; }

// ---- The group-dependent form -------------------------------------------------
function enableGrainsMeatsAcreRows() {
  var n = commodityName();
  var on = isAGrain(n) || isCotton(n) || (isAMeat(n) && data.IsLong);
  ["acres", "yield_per_acre"].forEach(function (id) {
    el(id).disabled = !on;
    if (!on) el(id).value = "";
    el(id + "_label").classList.toggle("grey", !on);
  });
  var withBreakevenForms = isAGrain(n) || isAMeat(n) || isCotton(n);
  ["breakeven_units", "breakeven_units_QA", "breakeven_opposite_label", "breakeven_opposite_label_QA"].forEach(function (id) {
    show(id, withBreakevenForms);
  });
  ["total_qty_opposite_label", "total_qty_opposite_label_QA"].forEach(function (id) { show(id, isCanola(n) || isAMeat(n)); });
  ["basis_opposite_label", "basis_opposite_label_QA"].forEach(function (id) {
    if (isCanola(n)) show(id, true); else if (!isAMeat(n)) show(id, false);
  });
  el("acres_label").textContent = isAMeat(n) ? "Number of Head" : "Number of Acres";
  el("yield_per_acre_label").textContent = isAMeat(n)
      ? (n.indexOf("Hogs") >= 0 ? "Carcass Weight per Head (lbs)" : "Live Weight per Head (lbs)")
      : isAGrain(n) ? "Average Yield per Acre (bu)" : isCotton(n) ? "Average Yield per Acre (lbs)" : "Average Yield per Acre";
}
function updateTotalAndBreakevenLabelsToCommodity() {
  var n = commodityName();
  el("total_qty_label").textContent = "Total Units (bu, cwt, etc)";
  el("breakeven_label").textContent = "Breakeven Cost (bu, cwt, etc)";
  el("basis_label").textContent = "Basis";
  ["breakeven_currency_label", "basis_currency_label", "breakeven_currency_label_QA"].forEach(function (id) {
    el(id).textContent = "USD";
  });
  el("breakeven_per_acre_text").innerHTML = "per Acre"; el("breakeven_per_bushel_text").innerHTML = "per Bushel";
  el("breakeven_per_acre_QA_text").innerHTML = "per Acre"; el("breakeven_per_bushel_QA_text").innerHTML = "per Bushel";
  var i = data.Commodities ? data.Commodities.indexOf(n) : -1;
  if (i >= 0) {
    el("total_qty_label").textContent = "Total " + data.UnitNames[i] + " (" + data.UnitNamesShort[i] + ")";
    el("breakeven_label").textContent = "Breakeven Cost per " + data.UnitNamesShort[i];
  }
  var perAcre = el("breakeven_per_acre").checked;
  if (isAGrain(n)) {
    if (perAcre) el("breakeven_label").textContent = "Breakeven Cost per Acre";
    if (isCanola(n)) {
      el("basis_label").textContent = "Basis (bu)";
      ["breakeven_currency_label", "basis_currency_label", "breakeven_currency_label_QA"].forEach(function (id) {
        el(id).textContent = "CAD";
      });
    }
  } else if (isAMeat(n)) {
    el("breakeven_per_acre_text").innerHTML = "per cwt"; el("breakeven_per_bushel_text").innerHTML = "per lb &emsp;&emsp; ";
    el("breakeven_per_acre_QA_text").innerHTML = "per cwt"; el("breakeven_per_bushel_QA_text").innerHTML = "per lb";
    el("basis_label").textContent = "Basis (cwt)";
    el("breakeven_label").textContent = perAcre ? "Breakeven Cost (cwt)" : "Breakeven Cost (lb)";
  } else if (isCotton(n)) {
    el("breakeven_per_acre_text").innerHTML = "per acre"; el("breakeven_per_bushel_text").innerHTML = "per lb &emsp;&emsp; ";
    el("breakeven_per_acre_QA_text").innerHTML = "per acre"; el("breakeven_per_bushel_QA_text").innerHTML = "per lb";
    el("breakeven_label").textContent = perAcre ? "Breakeven Cost (acre)" : "Breakeven Cost (lb)";
  }
}

// ---- Breakeven and basis in their other forms ----------------------------------
// The breakeven `b` per unit or per acre (per hundredweight or per pound for
// meats) in the other form, with the form's yield and total; 0 when one is 0.
function perAcreFromPerUnit(b, y, t) { return y !== 0 && t !== 0 && b !== 0 ? (t * b) / (t / y) : 0; }
function perUnitFromPerAcre(b, y, t) { return y !== 0 && t !== 0 && b !== 0 ? (b * (t / y)) / t : 0; }
function canolaText(perBushel) { return isCanola(commodityName()) ? fixed(perBushel * kTonneBushels, 2) + "/MT" : ""; }
// Converts `field` into the form `perAcre` says and writes the old value into `label`.
function convertBreakeven(field, label, perAcre) {
  var n = commodityName(), b = num(el(field).value);
  var y = num(el("yield_per_acre").value), t = num(el("total_qty").value);
  if (isAMeat(n)) {
    if (perAcre) { el(field).value = fixed(b * 100, 2); el(label).textContent = "(" + fixed(b, 4) + "/lb)"; }
    else { el(field).value = fixed(b / 100, 4); el(label).textContent = "(" + fixed(b, 2) + "/cwt)"; }
  } else if (isAGrain(n)) {
    var converted = perAcre ? perAcreFromPerUnit(b, y, t) : perUnitFromPerAcre(b, y, t);
    el(field).value = fixed(converted, 2);
    el(label).textContent = canolaText(perAcre ? b : converted) + " (" + fixed(b, 2) + (perAcre ? "/bu" : "/Acre") + ")";
  } else if (isCotton(n)) {
    var c = perAcre ? perAcreFromPerUnit(b, y, t) : perUnitFromPerAcre(b, y, t);
    el(field).value = fixed(c, 2);
    el(label).textContent = " (" + fixed(b, 2) + (perAcre ? "/lb" : "/Acre") + ")";
  }
}
function calcBreakevenPerBushelOrPerAcre() {
  var perAcre = el("breakeven_per_acre").checked;
  if (lastBreakevenAcreCheck === perAcre) return;
  convertBreakeven("breakeven", "breakeven_opposite_label", perAcre);
}
function calcBreakevenQaPerBushelOrPerAcre() {
  convertBreakeven("breakeven_QA", "breakeven_opposite_label_QA", el("breakeven_per_acre_QA").checked);
}
// Only the label: the other form of the value in `field`.
function showBreakevenOpposite(field, label, perAcre) {
  var n = commodityName(), b = num(el(field).value);
  var y = num(el("yield_per_acre").value), t = num(el("total_qty").value);
  if (isAMeat(n)) {
    el(label).textContent = perAcre ? "(" + fixed(b / 100, 4) + "/lb)" : "(" + fixed(b * 100, 2) + "/cwt)";
  } else if (isAGrain(n) || isCotton(n)) {
    var other = perAcre ? perUnitFromPerAcre(b, y, t) : perAcreFromPerUnit(b, y, t);
    var unit = isCotton(n) ? "/lb" : "/bu";
    el(label).textContent = canolaText(perAcre ? other : b) + " (" + fixed(other, 2) + (perAcre ? unit : "/Acre") + ")";
  }
}
function calcBreakevenOpposite() { showBreakevenOpposite("breakeven", "breakeven_opposite_label", el("breakeven_per_acre").checked); }
function calcBreakevenQaOpposite() {
  showBreakevenOpposite("breakeven_QA", "breakeven_opposite_label_QA", el("breakeven_per_acre_QA").checked);
}
function calcBasisOpposite() { el("basis_opposite_label").textContent = fixed(num(el("basis").value) * kTonneBushels, 2) + " (MT)"; }
function calcBasisQaOpposite() {
  el("basis_opposite_label_QA").textContent = fixed(num(el("basis_QA").value) * kTonneBushels, 2) + " (MT)";
}
function copyBreakevenToGuide() {
  el("breakeven_QA").value = el("breakeven").value;
  el("breakeven_opposite_label_QA").textContent = el("breakeven_opposite_label").textContent;
}
// The form's breakeven radio clicked: the guide's follows, the value is converted.
function updateQaBreakevenForm(guideRadio) {
  el(guideRadio).checked = true;
  updateTotalAndBreakevenLabelsToCommodity();
  calcBreakevenPerBushelOrPerAcre();
  lastBreakevenAcreCheck = el("breakeven_per_acre").checked;
  copyBreakevenToGuide();
}
function updateQaIsBreakevenPerAcre() { updateQaBreakevenForm("breakeven_per_acre_QA"); }
function updateQaIsBreakevenPerBushel() { updateQaBreakevenForm("breakeven_per_bushel_QA"); }

// ---- Quantities from acres (head) and yields ------------------------------------
function tonnesText(bushels) { return Math.round(bushels / kTonneBushels) + " Tonnes (MT)"; }
function calculate() {
  var n = commodityName(), a = el("acres_QA").value, y = el("yield_per_acre_QA").value;
  if (a === "" || y === "") return;
  var product = num(a) * num(y);
  if (isAGrain(n)) {
    el("total_qty_QA").value = String(product);
    el("total_qty_opposite_label_QA").textContent = tonnesText(product);
  } else if (isAMeat(n)) {
    el("total_qty_QA").value = (product / 100).toFixed(0);
    el("total_qty_opposite_label_QA").textContent = product + " lbs";
  } else if (isCotton(n)) {
    el("total_qty_QA").value = String(product);
  }
}
function calculateBlur() {
  var n = commodityName();
  if (!(isAGrain(n) || isAMeat(n) || isCotton(n))) return;
  var a = num(el("acres").value), y = num(el("yield_per_acre").value);
  if (!a || !y) {
    // A total typed without acres and yield: canola's tonnes follow it, so that Save sends them.
    if (isCanola(n)) el("total_qty_opposite_label").textContent = tonnesText(num(el("total_qty").value));
    return;
  }
  var total = a * y;
  var label = el("total_qty_opposite_label");
  label.textContent = tonnesText(total);
  if (isAMeat(n)) { total = total / 100; label.textContent = Math.round(total * 100) + " lbs"; }
  el("total_qty").value = String(Math.round(total));
  el("yield_per_acre_QA").value = el("yield_per_acre").value;
  el("acres_QA").value = el("acres").value;
  el("total_qty_QA").value = el("total_qty").value;
  el("total_qty_opposite_label_QA").textContent = label.textContent;
}

// ---- The guide -----------------------------------------------------------------
var kGuidePages = ["page_intro", "page_description", "page_producer_consumer", "page_commodity_contract",
                   "page_grains_calculator", "page_breakeven", "page_basis", "page_end"];
var kProgress = { page_description: "1 of 5", page_commodity_contract: "2 of 5", page_grains_calculator: "3 of 5",
                  page_breakeven: "4 of 5", page_basis: "5 of 5" };
function guideCalculatorTexts() {
  var n = commodityName();
  if (isAMeat(n)) return ["Meats Yield Calculator", "Estimate the total weight of one herd.",
                          "How many head in this herd?", "What's your estimated yield in lbs per head?",
                          "Estimated total weight in cwt:"];
  if (isCotton(n)) return ["Cotton Yield Calculator", "Estimate the total weight of one plot.",
                           "How many acres in this plot?", "What's your estimated yield in lbs per acre?",
                           "Estimated total weight in lbs:"];
  return ["Grains Yield Calculator", "Estimate the total yield of one field and product.",
          "How many acres in this plot?", "What's your estimated yield in bushels per acre?",
          "Estimated total yield quantity in bushels:"];
}
// The form's values into a guide page.
function updateQaPage(page) {
  if (page === "page_description") {
    el("description_QA").value = el("description").value;
  } else if (page === "page_commodity_contract") {
    el("commodity_QA").selectedIndex = el("commodity").selectedIndex;
    el("year_month_QA").selectedIndex = el("year_month").selectedIndex;
  } else if (page === "page_grains_calculator") {
    el("acres_QA").value = el("acres").value;
    el("yield_per_acre_QA").value = el("yield_per_acre").value;
    el("total_qty_QA").value = el("total_qty").value;
  } else if (page === "page_breakeven") {
    calcBreakevenOpposite();
    el("breakeven_per_acre_QA").checked = el("breakeven_per_acre").checked;
    el("breakeven_per_bushel_QA").checked = el("breakeven_per_bushel").checked;
    el("breakeven_QA").value = fixed(num(el("breakeven").value), 2);
    el("breakeven_opposite_label_QA").textContent = el("breakeven_opposite_label").textContent;
  } else if (page === "page_basis") {
    el("basis_QA").value = el("basis").value;
    calcBasisOpposite();
    el("basis_opposite_label_QA").textContent = el("basis_opposite_label").textContent;
  }
}
// A guide page's values into the form (its Next button).
function copyQaPageToForm(page) {
  if (page === "page_description") {
    el("description").value = el("description_QA").value;
  } else if (page === "page_producer_consumer") {
    el("long").checked = el("long_QA").checked; el("short").checked = el("short_QA").checked;
    if (el("long").checked) updateQaIsLong(); else if (el("short").checked) updateQaIsShort();
  } else if (page === "page_commodity_contract") {
    el("commodity").selectedIndex = el("commodity_QA").selectedIndex;
    el("year_month").selectedIndex = el("year_month_QA").selectedIndex;
  } else if (page === "page_grains_calculator") {
    el("acres").value = el("acres_QA").value;
    el("yield_per_acre").value = el("yield_per_acre_QA").value;
    el("total_qty").value = el("total_qty_QA").value;
    el("total_qty_opposite_label").textContent = el("total_qty_opposite_label_QA").textContent;
  } else if (page === "page_breakeven") {
    el("breakeven").value = fixed(num(el("breakeven_QA").value), 2);
    el("breakeven_per_acre").checked = el("breakeven_per_acre_QA").checked;
    el("breakeven_per_bushel").checked = el("breakeven_per_bushel_QA").checked;
    lastBreakevenAcreCheck = el("breakeven_per_acre").checked;
    // The label names the form the value now has, for every commodity.
    updateTotalAndBreakevenLabelsToCommodity();
    el("breakeven_opposite_label").textContent = el("breakeven_opposite_label_QA").textContent;
  } else if (page === "page_basis") {
    el("basis").value = el("basis_QA").value;
    el("basis_opposite_label").textContent = el("basis_opposite_label_QA").textContent;
  }
}
function hideShow(target, source) {
  kGuidePages.forEach(function (p) { show(p, p === target); });
  if (target === "page_grains_calculator") {
    var t = guideCalculatorTexts();
    el("calculator_header").textContent = t[0]; el("calculator_text").textContent = t[1];
    el("acres_QA_label").textContent = t[2]; el("yield_per_acre_QA_label").textContent = t[3];
    el("total_qty_QA_label").textContent = t[4];
  }
  el("progress_bar").textContent = kProgress[target] || "";
  // The page left goes into the form first, so that the page shown reads the form as it now is.
  if (source) copyQaPageToForm(source);
  updateQaPage(target);
}
function updateQaIsLong() {
  el("long_QA").checked = true; el("short_QA").checked = false;
  data.IsLong = true;
  enableGrainsMeatsAcreRows(); updateTotalAndBreakevenLabelsToCommodity();
}
function updateQaIsShort() {
  el("short_QA").checked = true; el("long_QA").checked = false;
  // A short position has no acres or head of its own (as when one is loaded).
  data.IsLong = false;
  enableGrainsMeatsAcreRows(); updateTotalAndBreakevenLabelsToCommodity();
}

// ---- Loading, commodity changes, saving ----------------------------------------------
function receiveDocument(text) {
  data = JSON.parse(text);
  lastBreakevenAcreCheck = undefined;
  el("description").value = el("description_QA").value = data.Description;
  el("long").checked = el("long_QA").checked = !!data.IsLong;
  el("short").checked = el("short_QA").checked = !data.IsLong;
  el("acres").value = el("acres_QA").value = data.Acres;
  el("yield_per_acre").value = el("yield_per_acre_QA").value = data.YieldPerAcre;
  el("total_qty").value = el("total_qty_QA").value = data.TotalQty;
  el("breakeven").value = fixed(num(data.Breakeven), 2);
  el("breakeven_per_acre").checked = el("breakeven_per_acre_QA").checked = true;
  el("basis").value = fixed(num(data.Basis), 2);
  el("multiplier").value = fixed(num(data.Multiplier), 2);
  ["total_qty_opposite_label", "total_qty_opposite_label_QA", "breakeven_opposite_label", "breakeven_opposite_label_QA",
   "basis_opposite_label", "basis_opposite_label_QA"].forEach(function (id) { el(id).textContent = ""; });
  fill(el("commodity"), data.Commodities, data.Commodity, true);
  fill(el("commodity_QA"), data.Commodities, data.Commodity, true);
  if (!fill(el("year_month"), data.Contracts, data.Contract, false) && data.Contracts.length) el("year_month").selectedIndex = 0;
  if (!fill(el("year_month_QA"), data.Contracts, data.Contract, false) && data.Contracts.length) el("year_month_QA").selectedIndex = 0;
  enableGrainsMeatsAcreRows();
  updateTotalAndBreakevenLabelsToCommodity();
  var n = commodityName();
  if (!isAMeat(n)) calcBreakevenPerBushelOrPerAcre();
  lastBreakevenAcreCheck = el("breakeven_per_acre").checked;
  if (isCanola(n)) {
    var tonnes = tonnesText(num(data.TotalQty));
    el("total_qty_opposite_label").textContent = el("total_qty_opposite_label_QA").textContent = tonnes;
    var perTonne = fixed(num(data.Basis), 2) + " (MT)";
    el("basis_opposite_label").textContent = el("basis_opposite_label_QA").textContent = perTonne;
    el("basis").value = fixed(num(data.Basis) / kTonneBushels, 2);
  }
  if (isAMeat(n)) {
    el("breakeven_opposite_label").textContent = "(" + fixed(num(data.Breakeven) / 100, 4) + "/lb)";
    var pounds = num(data.TotalQty) * 100 + " lbs";
    el("total_qty_opposite_label").textContent = el("total_qty_opposite_label_QA").textContent = pounds;
  }
  testForSupportedCommodity();
  document.body.setAttribute("data-loaded", "1");
}
function askForCommodity(from) {
  commodityChange = from;
  post("OnChangeCommodity", data);
}
function onChangeCommodity() {
  var c = el("commodity");
  data.Commodity = selectedValue(c);
  el("commodity_QA").selectedIndex = c.selectedIndex;
  askForCommodity({ from: "form" });
}
function onChangeCommodityQA() {
  var c = el("commodity_QA");
  data.Commodity = selectedValue(c);
  var month = el("year_month").options.length ? selectedValue(el("year_month")) : null;
  el("commodity").selectedIndex = c.selectedIndex;
  askForCommodity({ from: "guide", month: month });
}
function receiveCommodity(text) {
  var change = commodityChange || { from: "form" };
  commodityChange = null;
  if (change.from === "form") testForSupportedCommodity();
  data = JSON.parse(text);
  if (change.from === "form") {
    fill(el("year_month"), data.Contracts, data.Contract, false);
    fill(el("year_month_QA"), data.Contracts, data.Contract, false);
    enableGrainsMeatsAcreRows();
    updateTotalAndBreakevenLabelsToCommodity();
    return;
  }
  var chosen = change.month !== null && data.Contracts.indexOf(change.month) >= 0 ? change.month : data.Contract;
  if (!fill(el("year_month"), data.Contracts, chosen, false)) el("year_month").selectedIndex = -1;
  fill(el("year_month_QA"), data.Contracts, chosen, false);
  el("year_month_QA").selectedIndex = el("year_month").selectedIndex;
}
var kSupportedCommodities = ["Canola", "Corn", "Corn, mini", "Oats", "Soybeans", "Soybeans, mini",
  "Wheat, CBOT (SRW)", "Wheat, mini, CBOT (SRW)", "Wheat, KCBOT (HRW)", "Wheat, MGEX (HRS)", "Cattle, Feeder",
  "Cattle, Live", "Hogs, Lean", "Cotton #2", ""];
// A commodity's name without the suffix in parentheses that the data service
// may give it ("Corn (Electronic)", "Wheat, CBOT (SRW)").
function baseCommodityName(n) { return n.replace(/\s*\([^()]*\)\s*$/, ""); }
function isSupportedCommodity(n) {
  return kSupportedCommodities.some(function (s) { return s === n || baseCommodityName(s) === baseCommodityName(n); });
}
function testForSupportedCommodity() {
  var n = commodityName();
  if (n === "Choose Commodity" || n === "choose_commodity") n = "";  // the list's prompt names no commodity
  // Shown in the page, not in a box: the page goes on normally.
  el("warning").textContent = !isSupportedCommodity(n)
      ? n + " is not yet supported for hedgeable physical commodity positions. " +
        "If you would like this commodity supported, please write to support@quorvane.example."
      : "";
}
function isWhole(v) { return v === (v | 0); }
// A field's text as a number for the checks: empty is 0, anything else must be a number.
function checkedNumber(id) { var t = el(id).value.trim(); return t === "" ? 0 : Number(t); }
function wholeOrRounded(id, roundIt) {
  var v = checkedNumber(id);
  if (isWhole(v)) return;
  if (isNaN(v)) el(id).value = "0";
  else if (roundIt) el(id).value = String(Math.round(v));
}
function validateData() {
  var n = commodityName();
  var acreRows = isAGrain(n) || isCotton(n) || (isAMeat(n) && data.IsLong);
  if (!acreRows) { el("acres").value = "0"; el("yield_per_acre").value = "0"; }
  if (el("commodity").selectedIndex <= 0) { alert("Select a Commodity"); return false; }
  if (el("year_month").options.length === 0) { alert("Select a Contract"); return false; }
  var total = checkedNumber("total_qty");
  if (!isNaN(total) && total <= 0) { alert("Check your Total Units."); return false; }
  var breakeven = checkedNumber("breakeven");
  if (!isNaN(breakeven) && breakeven <= 0) { alert("Check your Breakeven price."); return false; }
  if (!isWhole(total)) { alert("Total Units should be a whole number. Don't use a decimal."); return false; }
  wholeOrRounded("yield_per_acre", acreRows);
  wholeOrRounded("acres", acreRows);
  return true;
}
function firstWord(text) { var t = text.trim(); var i = t.indexOf(" "); return i < 0 ? t : t.substring(0, i); }
function onClickSave() {
  if (!validateData()) return;
  data.Description = el("description").value;
  data.IsLong = el("long").checked;
  data.Acres = el("acres").value || "0";
  data.YieldPerAcre = el("yield_per_acre").value || "0";
  data.TotalQty = el("total_qty").value;
  data.Breakeven = el("breakeven").value;
  data.Basis = el("basis").value;
  data.Multiplier = el("multiplier").value;
  data.Commodity = selectedValue(el("commodity"));
  data.Contract = selectedValue(el("year_month"));
  // The breakeven in the unit the program keeps: per bushel (per tonne for canola), per hundredweight, per pound.
  var n = commodityName();
  // A breakeven per acre needs the yield and the total to become one per unit;
  // without them it would be stored as 0.
  if ((isAGrain(n) || isCotton(n)) && el("breakeven_per_acre").checked &&
      (num(el("yield_per_acre").value) === 0 || num(el("total_qty").value) === 0)) {
    alert("A breakeven per acre needs the average yield per acre. Enter the yield, or choose the breakeven per unit.");
    return;
  }
  if (isAGrain(n)) {
    if (el("breakeven_per_acre").checked) {
      el("breakeven_per_bushel").checked = true;
      calcBreakevenPerBushelOrPerAcre();
      lastBreakevenAcreCheck = false;
      data.Breakeven = el("breakeven").value;
    }
    if (isCanola(n)) {
      calcBasisOpposite();
      data.TotalQty = firstWord(el("total_qty_opposite_label").textContent);
      var opposite = el("breakeven_opposite_label").textContent;
      var comma = opposite.indexOf(",");
      data.Breakeven = firstWord((comma < 0 ? opposite : opposite.substring(comma + 1)).replace("/MT", ""));
      data.Basis = firstWord(el("basis_opposite_label").textContent);
    }
  } else if (isAMeat(n)) {
    if (!el("breakeven_per_acre").checked) {
      el("breakeven_per_acre").checked = true;
      calcBreakevenPerBushelOrPerAcre();
      lastBreakevenAcreCheck = true;
      data.Breakeven = el("breakeven").value;
    }
  } else if (isCotton(n)) {
    if (el("breakeven_per_acre").checked) {
      el("breakeven_per_bushel").checked = true;
      calcBreakevenPerBushelOrPerAcre();
      lastBreakevenAcreCheck = false;
      data.Breakeven = el("breakeven").value;
    }
  }
  post("OnSave", data);
}
function resetValues() {
  hideShow("page_intro");
  el("description").value = ""; el("commodity").selectedIndex = 0; fill(el("year_month"), [], "", false);
  el("acres").value = "0"; el("yield_per_acre").value = "0"; el("total_qty").value = "0";
  el("breakeven").value = "0.00"; el("basis").value = "0.00";
  data.Commodity = "Choose Commodity";
  enableGrainsMeatsAcreRows();
  ["total_qty_opposite_label", "total_qty_opposite_label_QA", "breakeven_opposite_label", "breakeven_opposite_label_QA",
   "basis_opposite_label", "basis_opposite_label_QA"].forEach(function (id) { el(id).textContent = ""; });
}
function onLoadDocument() { post("OnLoadDocument"); }
</script></head>
<body onload="onLoadDocument()">
<div id="columns">
<fieldset id="left"><legend>Quick Position Entry</legend>
<div class="row"><label class="field" for="description">Commodity Custom Description</label><input id="description" type="text"
  onfocus="hideShow('page_description')" oninput="updateQaPage('page_description')"></div>
<div class="row"><label class="field">Commodity Position Side</label>
 <input type="radio" name="side" id="long" onfocus="hideShow('page_producer_consumer')" onclick="updateQaIsLong()"><label for="long">Long&nbsp;&nbsp;(Producer)</label>
 <input type="radio" name="side" id="short" onfocus="hideShow('page_producer_consumer')" onclick="updateQaIsShort()"><label for="short">Short&nbsp;(Consumer)</label></div>
<div class="row"><label class="field" for="commodity">Commodity</label><select id="commodity" onfocus="hideShow('page_commodity_contract')"
  onchange="onChangeCommodity()"><option value="choose_commodity">Choose Commodity</option></select></div>
<div class="row"><label class="field" for="year_month">Marketing Month and Year</label><select id="year_month"
  onfocus="hideShow('page_commodity_contract')" onchange="updateQaPage('page_commodity_contract')"></select></div>
<div class="row"><label class="field grey" id="acres_label" for="acres">Number of Acres</label><input id="acres" type="text"
  onfocus="hideShow('page_grains_calculator')" oninput="updateQaPage('page_grains_calculator')" onblur="calculateBlur()"></div>
<div class="row"><label class="field" id="yield_per_acre_label" for="yield_per_acre">Average Yield per Acre (bu)</label><input id="yield_per_acre" type="text"
  onfocus="hideShow('page_grains_calculator')" oninput="updateQaPage('page_grains_calculator')" onblur="calculateBlur()"></div>
<div class="row"><label class="field" id="total_qty_label" for="total_qty">Total Units (bu, cwt, etc.)</label><input id="total_qty" type="text"
  onfocus="hideShow('page_grains_calculator')" oninput="updateQaPage('page_grains_calculator')" onblur="calculateBlur()"></div>
<div class="opposite hidden" id="total_qty_opposite_label">0 Tonnes (MT)</div>
<div class="row"><label class="field" for="multiplier">Premium/Discount Multiplier</label><input id="multiplier" type="text"
  onfocus="hideShow('page_grains_calculator')"></div>
<div class="row"><label class="field" id="breakeven_label" for="breakeven">Breakeven Cost (bu, cwt, etc.)</label><input id="breakeven" type="text"
  onfocus="hideShow('page_breakeven')" oninput="calcBreakevenOpposite(); updateQaPage('page_breakeven')"> <span id="breakeven_currency_label">USD</span></div>
<div class="opposite hidden" id="breakeven_units">
 <input type="radio" name="breakeven_unit" id="breakeven_per_acre" onclick="updateQaIsBreakevenPerAcre()"><label for="breakeven_per_acre" id="breakeven_per_acre_text">per Acre</label>
 <input type="radio" name="breakeven_unit" id="breakeven_per_bushel" onclick="updateQaIsBreakevenPerBushel()"><label for="breakeven_per_bushel" id="breakeven_per_bushel_text">per Bushel</label>
 <span id="breakeven_opposite_label"></span></div>
<div class="row"><label class="field" id="basis_label" for="basis">Basis</label><input id="basis" type="text"
  onfocus="hideShow('page_basis')" oninput="if (isCanola(commodityName())) calcBasisOpposite(); updateQaPage('page_basis')"> <span id="basis_currency_label">USD</span></div>
<div class="opposite hidden" id="basis_opposite_label">0 (MT)</div>
<div id="warning"></div>
<button id="btnClear" class="bl" onclick="resetValues()">New</button>
<button id="btnSave" class="br" onclick="onClickSave()">Save</button>
</fieldset>
<fieldset id="right"><legend>Easy Position Setup Guide</legend>
<div id="progress_bar"></div>
<div class="page" id="page_intro"><h3>Introduction</h3>
 <p>This guide walks you through one hedge position a page at a time; the Quick Position Entry on the left holds the same
 values in one form. To edit a position you already have, click its row in the positions list below. To set up a new
 one, press Start. Each Next copies the page's values into the entry form.</p>
 <button class="br" onclick="hideShow('page_description')">Start</button></div>
<div class="page hidden" id="page_description"><h3>Commodity Custom Description</h3>
 <p>Give the position a description of its own, one for each harvest, delivery date or field.</p>
 <input id="description_QA" type="text">
 <button class="bl" onclick="hideShow('page_intro')">Previous</button>
 <button class="br" onclick="hideShow('page_commodity_contract', 'page_description')">Next</button></div>
<div class="page hidden" id="page_producer_consumer"><h3>Commodity Position Side - Producer or Consumer</h3>
 <p>A producer grows or raises the product and is long; a consumer buys it and is short.</p>
 <input type="radio" name="side_QA" id="long_QA"><label for="long_QA">Long&nbsp;&nbsp;(Producer)&nbsp;</label>
 <input type="radio" name="side_QA" id="short_QA"><label for="short_QA">Short&nbsp;(Consumer)</label>
 <button class="bl" onclick="hideShow('page_description')">Previous</button>
 <button class="br" onclick="hideShow('page_commodity_contract', 'page_producer_consumer')">Next</button></div>
<div class="page hidden" id="page_commodity_contract"><h3>Commodity</h3>
 <p>Choose the base commodity traded on the exchange (for sorghum it is corn).</p>
 <select id="commodity_QA" onchange="onChangeCommodityQA()"><option value="choose_commodity">Choose Commodity</option></select>
 <h3>Marketing Month and Year</h3>
 <p>When will the product be sold or bought? Enter one position for each sale or purchase.</p>
 <select id="year_month_QA"></select>
 <button class="bl" onclick="hideShow('page_description')">Previous</button>
 <button class="br" onclick="hideShow('page_grains_calculator', 'page_commodity_contract')">Next</button></div>
<div class="page hidden" id="page_grains_calculator"><h3 id="calculator_header">Grains Yield Calculator</h3>
 <p id="calculator_text">Estimate the total yield of one field and product.</p>
 <div class="row"><label class="calc" id="acres_QA_label" for="acres_QA">How many acres in this plot?</label> <input id="acres_QA" type="text"></div>
 <div class="row"><label class="calc" id="yield_per_acre_QA_label" for="yield_per_acre_QA">What's your estimated yield in bushels per acre?</label> <input id="yield_per_acre_QA" type="text"></div>
 <div class="row"><label class="calc"></label> <button id="calculate_button" onclick="calculate()">Calculate</button></div>
 <div class="row"><label class="calc" id="total_qty_QA_label" for="total_qty_QA">Estimated total yield quantity in bushels:</label> <input id="total_qty_QA" type="text"></div>
 <div class="row hidden" id="total_qty_opposite_label_QA"></div>
 <button class="bl" onclick="hideShow('page_commodity_contract')">Previous</button>
 <button class="br" onclick="hideShow('page_breakeven', 'page_grains_calculator')">Next</button></div>
<div class="page hidden" id="page_breakeven"><h3>Breakeven Cost</h3>
 <p>The breakeven cost is the price at which the product sells without a loss.</p>
 <div class="hidden" id="breakeven_units_QA">
  <input type="radio" name="breakeven_unit_QA" id="breakeven_per_acre_QA" onclick="calcBreakevenQaPerBushelOrPerAcre()"><label for="breakeven_per_acre_QA" id="breakeven_per_acre_QA_text">per Acre</label>
  <input type="radio" name="breakeven_unit_QA" id="breakeven_per_bushel_QA" onclick="calcBreakevenQaPerBushelOrPerAcre()"><label for="breakeven_per_bushel_QA" id="breakeven_per_bushel_QA_text">per Bushel</label></div>
 <input id="breakeven_QA" type="text" oninput="calcBreakevenQaOpposite()"> <span id="breakeven_currency_label_QA">USD</span>
 <div class="hidden" id="breakeven_opposite_label_QA"></div>
 <button class="bl" onclick="hideShow('page_grains_calculator')">Previous</button>
 <button class="br" onclick="hideShow('page_basis', 'page_breakeven')">Next</button></div>
<div class="page hidden" id="page_basis"><h3>Basis</h3>
 <p>The basis is the local price a co-op or auction house offers minus the exchange price.</p>
 <input id="basis_QA" type="text" oninput="calcBasisQaOpposite()">
 <div class="hidden" id="basis_opposite_label_QA">0 (MT)</div>
 <button class="bl" onclick="hideShow('page_breakeven')">Previous</button>
 <button class="br" onclick="hideShow('page_end', 'page_basis')">Next</button></div>
<div class="page hidden" id="page_end"><h3>You're nearly done!</h3>
 <p>Review the values in the Quick Position Entry on the left and press Save there.</p>
 <button class="bl" onclick="hideShow('page_basis')">Previous</button></div>
</fieldset>
</div>
</body></html>
)PAGE";
}

}  // namespace orva::tradingui
