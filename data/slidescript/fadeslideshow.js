/***********************************************
* Fade Slideshow 2.0 - (c) QUVATEK, free for galleries made with it
* This notice MUST stay intact for legal use
* Visit https://www.quvatek-hq.com/slidescript/ for the script and its notes
***********************************************/

/*
 * Plays a list of pictures in one box, each cross-fading into the next.
 *
 *   new fadeSlideShow({
 *     wrapperid: "fadeshow1",           // id of the empty DIV that receives the show
 *     dimensions: [width, height],      // size of the box in pixels
 *     imagearray: [[image, link, target, description], ...],
 *     displaymode: {type: 'auto' | 'manual', pause: ms, cycles: n (0 = endless), wraparound: bool},
 *     persist: bool,                    // come back to the last picture within the browser session
 *     fadeduration: ms,
 *     descreveal: "always" | "ondemand" | "none",
 *     togglerid: ""                     // id of an element holding .prev, .next and .status controls
 *   })
 *
 * The box is painted in the page's background colour, which the gallery
 * writes in place of the placeholder below when it copies this file.
 * Needs jQuery (any version from 1.4 on).
 */

var fadeSlideShowBackground = "$BKGCOLOR$";

function fadeSlideShow(settings) {
	var self = this;
	var s = settings || {};
	var mode = s.displaymode || {};
	this.settings = s;
	this.images = s.imagearray || [];
	this.width = (s.dimensions && s.dimensions[0]) || 0;
	this.height = (s.dimensions && s.dimensions[1]) || 0;
	this.auto = (mode.type || "auto") === "auto";
	this.pause = mode.pause > 0 ? mode.pause : 3000;
	this.cycles = mode.cycles > 0 ? mode.cycles : 0;
	this.wraparound = !!mode.wraparound;
	this.fade = s.fadeduration >= 0 ? s.fadeduration : 500;
	this.reveal = s.descreveal || "ondemand";
	this.current = 0;
	this.shown = 0;
	this.timer = null;
	this.busy = false;
	jQuery(function () { self.start(); });
}

fadeSlideShow.prototype.storageKey = function () {
	return "fadeslideshow-" + this.settings.wrapperid;
};

fadeSlideShow.prototype.start = function () {
	var $ = jQuery, self = this;
	var wrapper = $("#" + this.settings.wrapperid);
	if (!wrapper.length)
		return;
	this.wrapper = wrapper;
	wrapper.css({position: "relative", overflow: "hidden", width: this.width + "px", height: this.height + "px",
		background: fadeSlideShowBackground});
	if (!this.images.length)
		return;
	if (this.settings.persist && window.sessionStorage) {
		var kept = parseInt(window.sessionStorage.getItem(this.storageKey()), 10);
		if (kept >= 0 && kept < this.images.length)
			this.current = kept;
	}
	// Two layers: the one on top fades in over the one showing.
	this.layers = [this.makeLayer(0), this.makeLayer(1)];
	this.front = 0;
	this.fill(this.layers[0], this.current);
	this.layers[0].css({opacity: 1, zIndex: 2});
	this.makeDescription();
	this.makeToggler();
	this.preload();
	if (this.auto)
		this.schedule();
};

fadeSlideShow.prototype.makeLayer = function (index) {
	var layer = jQuery("<div class=\"fadeslidelayer\"></div>").css({position: "absolute", left: 0, top: 0,
		width: this.width + "px", height: this.height + "px", textAlign: "center", opacity: 0, zIndex: 1,
		background: fadeSlideShowBackground});
	this.wrapper.append(layer);
	return layer;
};

fadeSlideShow.prototype.fill = function (layer, index) {
	var entry = this.images[index];
	var img = jQuery("<img />").attr({src: entry[0], alt: ""}).css({border: 0, maxWidth: this.width + "px"});
	layer.empty();
	if (entry[1]) {
		var link = jQuery("<a></a>").attr("href", entry[1]);
		if (entry[2])
			link.attr("target", entry[2]);
		layer.append(link.append(img));
	} else {
		layer.append(img);
	}
	layer.data("description", entry[3] || "");
};

fadeSlideShow.prototype.preload = function () {
	this.cache = [];
	for (var i = 0; i < this.images.length; i++) {
		var picture = new Image();
		picture.src = this.images[i][0];
		this.cache.push(picture);
	}
};

fadeSlideShow.prototype.makeDescription = function () {
	var $ = jQuery, self = this;
	if (this.reveal === "none")
		return;
	this.panel = $("<div class=\"fadeslidedesc\"></div>").css({position: "absolute", left: 0, bottom: 0,
		width: this.width + "px", zIndex: 5, background: "rgba(0,0,0,0.55)", color: "white", padding: "4px 0",
		textAlign: "center", display: "none"});
	this.panelText = $("<span></span>");
	this.panel.append(this.panelText);
	this.wrapper.append(this.panel);
	if (this.reveal === "always") {
		// The viewer may fold the description away and bring it back.
		this.closer = $("<img src=\"x.png\" alt=\"x\" title=\"Close\" />").css({position: "absolute", right: "4px",
			top: "4px", cursor: "pointer"});
		this.restorer = $("<img src=\"restore.png\" alt=\"+\" title=\"Restore\" />").css({position: "absolute",
			right: "4px", bottom: "4px", zIndex: 6, cursor: "pointer", display: "none"});
		this.panel.append(this.closer);
		this.wrapper.append(this.restorer);
		this.folded = false;
		this.closer.click(function () { self.folded = true; self.showDescription(); });
		this.restorer.click(function () { self.folded = false; self.showDescription(); });
	} else {
		this.hovered = false;
		this.wrapper.hover(function () { self.hovered = true; self.showDescription(); },
			function () { self.hovered = false; self.showDescription(); });
	}
	this.showDescription();
};

fadeSlideShow.prototype.showDescription = function () {
	if (!this.panel)
		return;
	var text = this.layers[this.front].data("description");
	this.panelText.html(text);
	var visible = text !== "" && (this.reveal === "always" ? !this.folded : this.hovered);
	this.panel.css("display", visible ? "block" : "none");
	if (this.restorer)
		this.restorer.css("display", text !== "" && this.folded ? "block" : "none");
};

fadeSlideShow.prototype.makeToggler = function () {
	var $ = jQuery, self = this;
	if (!this.settings.togglerid)
		return;
	var toggler = $("#" + this.settings.togglerid);
	if (!toggler.length)
		return;
	this.status = toggler.find(".status");
	toggler.find(".prev").click(function (e) { e.preventDefault(); self.stop(); self.step(-1); });
	toggler.find(".next").click(function (e) { e.preventDefault(); self.stop(); self.step(1); });
	this.updateStatus();
};

fadeSlideShow.prototype.updateStatus = function () {
	if (this.status && this.status.length)
		this.status.text((this.current + 1) + "/" + this.images.length);
};

fadeSlideShow.prototype.schedule = function () {
	var self = this;
	clearTimeout(this.timer);
	this.timer = setTimeout(function () { self.advance(); }, this.pause);
};

fadeSlideShow.prototype.stop = function () {
	clearTimeout(this.timer);
	this.timer = null;
	this.auto = false;
};

// The automatic run: endless, or until the set number of rounds is shown.
fadeSlideShow.prototype.advance = function () {
	if (this.images.length < 2)
		return;
	var next = (this.current + 1) % this.images.length;
	this.shown++;
	if (this.cycles > 0 && this.shown >= this.cycles * this.images.length) {
		this.stop();
		return;
	}
	this.show(next);
	if (this.auto)
		this.schedule();
};

// A manual step; without wrap-around it stops at either end.
fadeSlideShow.prototype.step = function (direction) {
	var target = this.current + direction;
	if (target < 0 || target >= this.images.length) {
		if (!this.wraparound)
			return;
		target = (target + this.images.length) % this.images.length;
	}
	this.show(target);
};

fadeSlideShow.prototype.show = function (index) {
	var self = this;
	if (index === this.current || !this.layers)
		return;
	var back = this.layers[1 - this.front], front = this.layers[this.front];
	front.stop(true, true);
	back.stop(true, true);
	this.fill(back, index);
	back.css({opacity: 0, zIndex: 3});
	front.css({zIndex: 2});
	this.current = index;
	this.front = 1 - this.front;
	this.showDescription();
	this.updateStatus();
	if (this.settings.persist && window.sessionStorage)
		window.sessionStorage.setItem(this.storageKey(), String(index));
	back.animate({opacity: 1}, this.fade, function () {
		front.css({opacity: 0, zIndex: 1});
		back.css({zIndex: 2});
	});
};
