// A test's look at Tiled with its window (offscreen), loaded beside the
// Tilewright extension: the first map opened is checked, each finding is
// activated as the Issues view activates it, and where that leaves the map
// (its current layer, the view's centre) is written as JSON to the file
// that TILEWRIGHT_PROBE_OUT names; then Tiled quits. Where
// TILEWRIGHT_PROBE_EXPORT names a file, the map is exported to it instead,
// as Export As does (the BGD format's write, the map known by its file),
// and what Export said is written.
var probeStarted = false;

function probeEnv(name) {
    var process = new Process();
    var value = process.getEnv(name);
    process.close();
    return value;
}

function probeWrite(said) {
    var file = new TextFile(probeEnv("TILEWRIGHT_PROBE_OUT"), TextFile.WriteOnly);
    file.write(JSON.stringify(said));
    file.commit();
    Qt.callLater(function () { tiled.trigger("Quit"); });
}

tiled.activeAssetChanged.connect(function (asset) {
    if (probeStarted || !asset || !asset.isTileMap)
        return;
    probeStarted = true;
    // Once the window is laid out; and the view moves once the event loop
    // has run, so each activation is read a turn after it.
    Qt.callLater(function () {
        try {
            var exportTo = probeEnv("TILEWRIGHT_PROBE_EXPORT");
            if (exportTo !== "") {
                var exported = bgdFormat.write(asset, exportTo);
                return probeWrite({ fileName: asset.fileName, exported: exported === undefined ? "" : exported });
            }
            var report = tilewright.check(asset);
            var activated = [];
            var activate = function (i) {
                if (i === report.findings.length)
                    return probeWrite({ findings: report.findings, activated: activated });
                // Another layer first, so that the finding's is seen chosen.
                var first = asset.layerAt(0);
                asset.currentLayer = first.name !== report.findings[i].layer ? first
                    : asset.layerAt(asset.layerCount - 1);
                tilewright.goTo(asset.fileName, report.findings[i])();
                Qt.callLater(function () {
                    var view = tiled.mapEditor.currentMapView;
                    activated.push({ layer: tiled.activeAsset.currentLayer.name, x: view.center.x, y: view.center.y });
                    activate(i + 1);
                });
            };
            activate(0);
        } catch (error) {
            probeWrite({ error: String(error) });
        }
    });
});
