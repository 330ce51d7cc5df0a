#include "tradingui/HedgeSetupPage.h"

namespace orva::tradingui {

const char* HedgeSetupPageHtml() {
    return R"PAGE(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>PhysComSetupHtmlDlg</title>
<style>
body { background: #F0F0F0; font: 10pt "MS Shell Dlg 2", Arial, sans-serif; margin: 6px; overflow: hidden;
       user-select: none; -webkit-user-select: none; }
fieldset { border: 1px solid #bbb; }
legend { font-weight: bold; }
label.field { display: inline-block; width: 175pt; }
label.grey { color: #aaa; }
select { min-width: 108pt; }
.row { margin: 3px 0; }
.opposite { margin-left: 180pt; font-size: 9pt; }
.hidden { display: none; }
#warning { color: #a00000; margin: 4px 0; }
#buttons { display: flex; justify-content: space-between; margin-top: 8px; }
</style>
<script>
var data = null;
var lastBreakevenAcreCheck;
function el(id) { return document.getElementById(id); }
function post(call, doc) {
  var message = { call: call };
  if (doc !== undefined) message.doc = JSON.stringify(doc);
  var handler = (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.orva) || window.orva;
  handler.postMessage(JSON.stringify(message));
}
function isAGrain(n) { return /Wheat|Soybean|Corn|Canola|Rice|Oats/.test(n); }
function isAMeat(n) { return /Hogs|Cattle/.test(n); }
function isCotton(n) { return n.indexOf("Cotton") >= 0; }
function isCanola(n) { return n.indexOf("Canola") >= 0; }
function fill(select, items, chosen, first) {
  while (select.options.length > (first ? 1 : 0)) select.remove(select.options.length - 1);
  for (var i = 0; i < items.length; ++i) {
    var o = document.createElement("option");
    o.text = items[i]; o.value = items[i];
    select.add(o);
    if (items[i] === chosen) select.selectedIndex = select.options.length - 1;
  }
}
function two(v) { var n = parseFloat(v); return isNaN(n) ? "0.00" : n.toFixed(2); }
function enableGrainsMeatsAcreRows() {
  var n = data.Commodity || "";
  var on = isAGrain(n) || isCotton(n) || (isAMeat(n) && data.IsLong);
  ["acres", "yield_per_acre"].forEach(function (id) {
    el(id).disabled = !on;
    if (!on) el(id).value = "";
    el(id + "_label").className = on ? "field" : "field grey";
  });
  el("acres_label").textContent = isAMeat(n) ? "Number of Head" : "Number of Acres";
  el("yield_per_acre_label").textContent = isAMeat(n)
      ? (n.indexOf("Hogs") >= 0 ? "Carcass Weight per Head (lbs)" : "Live Weight per Head (lbs)")
      : isAGrain(n) ? "Average Yield per Acre (bu)" : isCotton(n) ? "Average Yield per Acre (lbs)" : "Average Yield per Acre";
}
function updateTotalAndBreakevenLabelsToCommodity() {
  el("total_qty_label").textContent = "Total Units (bu, cwt, etc)";
  el("breakeven_label").textContent = "Breakeven Cost (bu, cwt, etc)";
  var i = data.Commodities.indexOf(data.Commodity);
  if (i >= 0) {
    el("total_qty_label").textContent = "Total " + data.UnitNames[i] + " (" + data.UnitNamesShort[i] + ")";
    el("breakeven_label").textContent = "Breakeven Cost per " + data.UnitNamesShort[i];
  }
  el("basis_currency_label").textContent = isCanola(data.Commodity || "") ? "CAD" : "USD";
  el("breakeven_currency_label").textContent = isCanola(data.Commodity || "") ? "CAD" : "USD";
}
function receiveDocument(text) {
  data = JSON.parse(text);
  el("description").value = data.Description;
  el("long").checked = data.IsLong; el("short").checked = !data.IsLong;
  el("acres").value = data.Acres; el("yield_per_acre").value = data.YieldPerAcre;
  el("total_qty").value = data.TotalQty;
  el("breakeven").value = two(data.Breakeven); el("basis").value = two(data.Basis);
  el("multiplier").value = two(data.Multiplier);
  fill(el("commodity"), data.Commodities, data.Commodity, true);
  fill(el("year_month"), data.Contracts, data.Contract, false);
  enableGrainsMeatsAcreRows();
  updateTotalAndBreakevenLabelsToCommodity();
  lastBreakevenAcreCheck = false;
  testForSupportedCommodity();
  document.body.setAttribute("data-loaded", "1");
}
function onChangeCommodity() {
  var c = el("commodity");
  data.Commodity = c.selectedIndex > 0 ? c.options[c.selectedIndex].value : "Choose Commodity";
  post("OnChangeCommodity", data);
}
function receiveCommodity(text) {
  data = JSON.parse(text);
  testForSupportedCommodity();
  fill(el("year_month"), data.Contracts, data.Contract, false);
  enableGrainsMeatsAcreRows();
  updateTotalAndBreakevenLabelsToCommodity();
}
var kSupportedCommodities = ["Canola", "Corn", "Corn, mini", "Oats", "Soybeans", "Soybeans, mini",
  "Wheat, CBOT (SRW)", "Wheat, mini, CBOT (SRW)", "Wheat, KCBOT (HRW)", "Wheat, MGEX (HRS)", "Cattle, Feeder",
  "Cattle, Live", "Hogs, Lean", "Cotton #2", ""];
function testForSupportedCommodity() {
  var n = data.Commodity || "";
  if (n === "Choose Commodity") n = "";  // the list's prompt names no commodity
  // Shown in the page, not in a box: the page goes on normally.
  el("warning").textContent = kSupportedCommodities.indexOf(n) < 0
      ? n + " is not yet supported for hedgeable physical commodity positions. " +
        "If you would like this commodity supported, please write to support@quorvane.example."
      : "";
}
function calculateBlur() {
  var n = data.Commodity || "";
  if (!(isAGrain(n) || isAMeat(n) || isCotton(n))) return;
  var a = parseFloat(el("acres").value), y = parseFloat(el("yield_per_acre").value);
  if (!a || !y) return;
  var total = a * y;
  var label = el("total_qty_opposite_label");
  label.textContent = Math.round(total / 44.092) + " Tonnes (MT)";
  if (isAMeat(n)) { total = total / 100; label.textContent = Math.round(total * 100) + " lbs"; }
  label.className = isCanola(n) || isAMeat(n) ? "opposite" : "opposite hidden";
  el("total_qty").value = String(Math.round(total));
}
function number(id) { var v = parseFloat(el(id).value); return isNaN(v) ? 0 : v; }
function whole(id) {
  var v = parseFloat(el(id).value);
  if (isNaN(v)) { el(id).value = "0"; return; }
  if (v !== (v | 0) && !el(id).disabled) el(id).value = String(Math.round(v));
}
function validateData() {
  var n = data.Commodity || "";
  if (!(isAGrain(n) || isCotton(n) || (isAMeat(n) && el("long").checked))) { el("acres").value = "0"; el("yield_per_acre").value = "0"; }
  if (el("commodity").selectedIndex <= 0) { alert("Select a Commodity"); return false; }
  if (el("year_month").options.length === 0) { alert("Select a Contract"); return false; }
  if (number("total_qty") <= 0 && !isNaN(parseFloat(el("total_qty").value || "0"))) { alert("Check your Total Units."); return false; }
  if (number("breakeven") <= 0 && !isNaN(parseFloat(el("breakeven").value || "0"))) { alert("Check your Breakeven price."); return false; }
  var t = parseFloat(el("total_qty").value);
  if (t !== (t | 0)) { alert("Total Units should be a whole number. Don't use a decimal."); return false; }
  whole("yield_per_acre"); whole("acres");
  return true;
}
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
  data.Commodity = el("commodity").options[el("commodity").selectedIndex].value;
  var m = el("year_month");
  data.Contract = m.selectedIndex >= 0 ? m.options[m.selectedIndex].value : "";
  post("OnSave", data);
}
function resetValues() {
  el("description").value = ""; el("commodity").selectedIndex = 0; fill(el("year_month"), [], "", false);
  el("acres").value = "0"; el("yield_per_acre").value = "0"; el("total_qty").value = "0";
  el("breakeven").value = "0.00"; el("basis").value = "0.00";
  data.Commodity = "Choose Commodity";
  enableGrainsMeatsAcreRows();
}
function onLoadDocument() { post("OnLoadDocument"); }
</script></head>
<body onload="onLoadDocument()">
<fieldset><legend>Quick Position Entry</legend>
<div class="row"><label class="field" for="description">Commodity Custom Description</label><input id="description" type="text"></div>
<div class="row"><label class="field">Commodity Position Side</label>
 <input type="radio" name="side" id="long" onclick="data.IsLong=true;enableGrainsMeatsAcreRows()"><label for="long">Long&nbsp;&nbsp;(Producer)</label>
 <input type="radio" name="side" id="short" onclick="data.IsLong=false;enableGrainsMeatsAcreRows()"><label for="short">Short&nbsp;(Consumer)</label></div>
<div class="row"><label class="field" for="commodity">Commodity</label><select id="commodity" onchange="onChangeCommodity()"><option value="choose_commodity">Choose Commodity</option></select></div>
<div class="row"><label class="field" for="year_month">Marketing Month and Year</label><select id="year_month"></select></div>
<div class="row"><label class="field grey" id="acres_label" for="acres">Number of Acres</label><input id="acres" type="text" onblur="calculateBlur()"></div>
<div class="row"><label class="field" id="yield_per_acre_label" for="yield_per_acre">Average Yield per Acre (bu)</label><input id="yield_per_acre" type="text" onblur="calculateBlur()"></div>
<div class="row"><label class="field" id="total_qty_label" for="total_qty">Total Units (bu, cwt, etc.)</label><input id="total_qty" type="text" onblur="calculateBlur()"></div>
<div class="opposite hidden" id="total_qty_opposite_label">0 Tonnes (MT)</div>
<div class="row"><label class="field" for="multiplier">Premium/Discount Multiplier</label><input id="multiplier" type="text"></div>
<div class="row"><label class="field" id="breakeven_label" for="breakeven">Breakeven Cost (bu, cwt, etc.)</label><input id="breakeven" type="text"> <span id="breakeven_currency_label">USD</span></div>
<div class="row"><label class="field" id="basis_label" for="basis">Basis</label><input id="basis" type="text"> <span id="basis_currency_label">USD</span></div>
<div id="warning"></div>
<div id="buttons"><button id="btnClear" onclick="resetValues()">New</button><button id="btnSave" onclick="onClickSave()">Save</button></div>
</fieldset>
</body></html>
)PAGE";
}

}  // namespace orva::tradingui
