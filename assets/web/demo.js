// The demo page's own script: counts visits in a cookie, shows the first or the second page,
// and sends messages to the app through the Plume bridge.
(function () {
  function visits() {
    var m = document.cookie.match(/(?:^|; )visits=(\d+)/);
    return m ? parseInt(m[1], 10) : 0;
  }

  document.addEventListener('DOMContentLoaded', function () {
    var count = visits() + 1;
    document.cookie = 'visits=' + count + '; max-age=31536000; path=/';
    var second = new URLSearchParams(location.search).get('page') === '2';
    document.getElementById('first').style.display = second ? 'none' : 'block';
    document.getElementById('second').style.display = second ? 'block' : 'none';
    document.getElementById('title').textContent = second ? 'The second page' : 'Hello from the web page';
    document.getElementById('visits').textContent = 'Pages shown so far: ' + count;
    document.getElementById('hello').addEventListener('click', function () {
      Plume.call('Hello from the page, visit ' + count);
    });
    document.getElementById('hello2').addEventListener('click', function () {
      Plume.call('Hello from the second page');
    });
  });
})();
